#include "IniFile.h"
#include "IniReadObserver.h"

#include "IniLineEditor.h"
#include "IniNameOrder.h"

#include "RegularFile.h"
#include "TextConversion.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QFile>
#include <QFileInfo>

// UTF-8 bytes are handled as they are; the wide-character converters are not used. The parser is
// instantiated here with our own name order, so its template bodies are compiled in this file.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype kUtf8BomSize = 3;
// Far beyond any settings file of ours (the shipped defaults are some kilobytes): a larger one is
// no settings file and is passed over rather than read into memory.
constexpr qint64 kMaxSettingsFileBytes = qint64(16) << 20;

using IniDocument = CSimpleIniTempl<char, IniNameLess, SI_ConvertA<char>>;

// What tells us that a file changed behind our back.
struct FileStamp {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// stat() directly: every settings record checks its file on construction, and QFileInfo's
// local-time conversion made that check the largest cost of reading a project.
FileStamp stampOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, static_cast<qint64>(status.st_size), static_cast<qint64>(status.st_mtim.tv_sec),
            static_cast<qint64>(status.st_mtim.tv_nsec)};
}

// One parsed file and its bytes, which a write changes line by line.
struct CachedFile {
    std::unique_ptr<IniDocument> document;
    QByteArray text;
    FileStamp stamp;
    // No settings file (a pipe, a device, something huge): read as empty, never written.
    bool passedOver = false;
};

// The text parsed; null when the parser fails.
std::unique_ptr<IniDocument> parse(QByteArrayView text)
{
    auto document = std::make_unique<IniDocument>(/*utf8*/ true, /*multiKey*/ false, /*multiLine*/ false);
    document->SetQuotes(false); // quotes are stripped by valueText
    if (text.startsWith(kUtf8Bom))
        text = text.sliced(kUtf8BomSize);
    if (document->LoadData(text.data(), static_cast<size_t>(text.size())) < 0)
        return nullptr;
    return document;
}

void traceSkipped(const QString& path, const char* reason)
{
    TraceLog("%s:%d INI file %s passed over: %s", __FILE__, __LINE__, qUtf8Printable(path), reason);
}

enum class SettingsRead { Read, Unreadable, NoSettingsFile };

// The file's bytes when it is a regular file of a settings file's size; a pipe or a device in its
// place is seen as such instead of blocking or streaming without end.
SettingsRead readSettingsFile(const QString& path, QByteArray& text)
{
    RegularFile file(path);
    if (!file.Open()) {
        traceSkipped(path, qUtf8Printable(file.ErrorText()));
        return file.IsNotRegular() ? SettingsRead::NoSettingsFile : SettingsRead::Unreadable;
    }
    if (file.ReadAll(kMaxSettingsFileBytes, text))
        return SettingsRead::Read;
    traceSkipped(path, qUtf8Printable(file.ErrorText()));
    return file.IsTooLarge() ? SettingsRead::NoSettingsFile : SettingsRead::Unreadable;
}

// Loads the file into a fresh entry; an absent file, or one passed over, is an empty document.
// False when the file exists but cannot be read.
bool load(const QString& path, CachedFile& entry)
{
    CachedFile loaded;
    loaded.stamp = stampOf(path);
    if (loaded.stamp.exists) {
        const SettingsRead read = readSettingsFile(path, loaded.text);
        if (read == SettingsRead::Unreadable)
            return false;
        loaded.passedOver = read == SettingsRead::NoSettingsFile;
        if (loaded.passedOver)
            loaded.text.clear();
    }
    loaded.document = parse(loaded.text);
    if (!loaded.document) {
        TraceLog("%s:%d INI file %s cannot be parsed", __FILE__, __LINE__, qUtf8Printable(path));
        return false;
    }
    entry = std::move(loaded);
    return true;
}

// Replaces the file whole; a writable file in a folder the user may not write is written in place.
bool writeBytes(const QString& path, const QByteArray& bytes, IniWrite mode)
{
    SaveOptions options;
    options.inPlaceWhenFolderLocked = true;
    options.durable = mode == IniWrite::Flushed;
    return SaveWholeFile(path, bytes, options).Ok();
}

// A zero byte ends what the reader sees of the whole file, a line end the line.
bool fitsOnOneLine(const QString& text)
{
    return !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar(0));
}

constexpr qsizetype kWholeValue = -1;
// The most UTF-8 bytes one UTF-16 unit takes (a surrogate pair's four bytes give two units).
constexpr size_t kUtf8BytesPerUnit = 3;

// A value's text without its surrounding quotes; with a limit, at most that many UTF-16 units of
// it, converting only the bytes they can take, so that a huge value costs no more than a short one.
QString valueText(const char* value, qsizetype maxUnits)
{
    std::string_view bytes(value);
    if (bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"')
        bytes = bytes.substr(1, bytes.size() - 2);
    if (maxUnits < 0)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // One sequence more than the units need, which may be cut short and is cut off below.
    const size_t needed = (static_cast<size_t>(maxUnits) + 1) * kUtf8BytesPerUnit;
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(std::min(bytes.size(), needed)));
    if (text.size() > maxUnits) {
        text.truncate(maxUnits);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Names that would read back differently (or as other lines) are refused instead of corrupting the file.
bool isWritableEntry(const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    if (!fitsOnOneLine(section) || !fitsOnOneLine(key) || !IsStorableIniValue(value))
        return false;
    if (section.contains(u']') || key.contains(u'='))
        return false;
    const QChar first = key.front();
    return first != u'[' && first != u';' && first != u'#';
}

// Parsed files by path, reloaded when their size or time changes. One lock guards everything, as
// worker threads read settings too.
class IniCache {
public:
    std::optional<QString> read(const QString& path, const QString& section, const QString& key, qsizetype maxUnits)
    {
        const QByteArray sectionName = section.trimmed().toUtf8();
        const QByteArray keyName = key.trimmed().toUtf8();
        if (path.isEmpty() || sectionName.isEmpty() || keyName.isEmpty())
            return std::nullopt;
        const std::lock_guard lock(mutex_);
        const CachedFile* entry = current(path);
        if (!entry)
            return std::nullopt;
        const char* value = entry->document->GetValue(sectionName.constData(), keyName.constData(), nullptr);
        if (!value)
            return std::nullopt;
        return valueText(value, maxUnits);
    }

    QStringList sectionNames(const QString& path)
    {
        if (path.isEmpty())
            return {};
        const std::lock_guard lock(mutex_);
        const CachedFile* entry = current(path);
        if (!entry)
            return {};
        IniDocument::TNamesDepend sections;
        entry->document->GetAllSections(sections);
        sections.sort(IniDocument::Entry::LoadOrder());
        QStringList names;
        for (const IniDocument::Entry& section : sections) {
            if (*section.pItem != '\0') // the entries before any section
                names.append(QString::fromUtf8(section.pItem));
        }
        return names;
    }

    // Writes the entries' values, each on its own line; with Rewrite::WhenChanged the file is not
    // written when every value is there already.
    enum class Rewrite { Always, WhenChanged };
    bool write(const QString& path, const QString& section, const QList<IniKeyValue>& entries, IniWrite mode,
               Rewrite rewrite)
    {
        const QString sectionName = section.trimmed();
        if (path.isEmpty())
            return false;
        const std::lock_guard lock(mutex_);
        CachedFile* entry = current(path);
        if (!entry || entry->passedOver)
            return false;
        const QByteArray sectionBytes = sectionName.toUtf8();
        IniLineEditor editor(entry->text);
        bool all = true;
        bool changed = false;
        for (const IniKeyValue& item : entries) {
            const QString keyName = item.key.trimmed();
            if (!isWritableEntry(sectionName, keyName, item.value)) {
                all = false;
                continue;
            }
            const QByteArray key = keyName.toUtf8();
            const QByteArray value = item.value.toUtf8();
            const char* old = entry->document->GetValue(sectionBytes.constData(), key.constData(), nullptr);
            if (rewrite == Rewrite::WhenChanged && old && value == old)
                continue;
            editor.SetValue(sectionBytes, key, value);
            changed = true;
        }
        return (!changed || save(path, *entry, editor.Text(), mode)) && all;
    }

private:
    // Writes the text to the file and takes it as the file's; on failure the cached copy is dropped.
    bool save(const QString& path, CachedFile& entry, const QByteArray& text, IniWrite mode)
    {
        std::unique_ptr<IniDocument> document = parse(text);
        if (!document || !writeBytes(path, text, mode)) {
            files_.erase(path); // the document may no longer match the file
            return false;
        }
        entry.document = std::move(document);
        entry.text = text;
        entry.stamp = stampOf(path);
        return true;
    }

    // The parsed file as it is on disk now; null when it cannot be read.
    CachedFile* current(const QString& path)
    {
        auto found = files_.find(path);
        if (found != files_.end() && found->second.stamp == stampOf(path))
            return &found->second;
        CachedFile loaded;
        if (!load(path, loaded)) {
            if (found != files_.end())
                files_.erase(found);
            return nullptr;
        }
        CachedFile& entry = files_[path];
        entry = std::move(loaded);
        return &entry;
    }

    std::mutex mutex_;
    std::map<QString, CachedFile> files_;
};

IniCache& cache()
{
    static IniCache instance;
    return instance;
}

QString cacheKey(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

// The observer of reads; the flag keeps the unwatched reads free of its lock.
struct ReadWatch {
    std::mutex mutex;
    IniReadObserver observer;
    std::atomic<bool> watched{false};
};

ReadWatch& readWatch()
{
    static ReadWatch watch;
    return watch;
}

void reportRead(const QString& file, const QString& section, const QString& key, const std::optional<QString>& value)
{
    ReadWatch& watch = readWatch();
    IniReadObserver observer;
    {
        const std::lock_guard lock(watch.mutex);
        observer = watch.observer;
    }
    if (observer)
        observer(file, section, key, value);
}

// The value without its surrounding quotes, at most maxUnits UTF-16 units of it (all when negative).
std::optional<QString> readValue(const QString& section, const QString& key, const QString& path,
                                 qsizetype maxUnits = kWholeValue)
{
    const QString file = cacheKey(path);
    std::optional<QString> value = cache().read(file, section, key, maxUnits);
    if (readWatch().watched.load(std::memory_order_acquire))
        reportRead(file, section, key, value);
    return value;
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path)
{
    const std::optional<QString> value = readValue(section, key, path);
    return value.value_or(defaultValue);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path, qsizetype bufferSize)
{
    const std::optional<QString> value = readValue(section, key, path, std::max<qsizetype>(bufferSize - 1, 0));
    return value.value_or(defaultValue);
}

QStringList GetPrivateProfileSectionNames(const QString& path)
{
    return cache().sectionNames(cacheKey(path));
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path)
{
    const std::optional<QString> value = readValue(section, key, path);
    return value ? ParseLeadingInt(*value) : defaultValue;
}

bool IsStorableIniValue(const QString& value)
{
    return fitsOnOneLine(value);
}

void SetIniReadObserver(IniReadObserver observer)
{
    ReadWatch& watch = readWatch();
    const std::lock_guard lock(watch.mutex);
    watch.watched.store(static_cast<bool>(observer), std::memory_order_release);
    watch.observer = std::move(observer);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path)
{
    return cache().write(cacheKey(path), section, {{key, value}}, IniWrite::Flushed, IniCache::Rewrite::Always);
}

bool WritePrivateProfileStrings(const QString& section, const QList<IniKeyValue>& entries, const QString& path,
                                IniWrite mode)
{
    return cache().write(cacheKey(path), section, entries, mode, IniCache::Rewrite::WhenChanged);
}
