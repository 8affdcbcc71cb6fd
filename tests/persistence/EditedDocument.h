#pragma once
// A saved project file as a document a test edits by hand, and the edited text to open.

#include <QByteArray>

#include <pugixml.hpp>

#include <sstream>

class EditedDocument {
public:
    explicit EditedDocument(const QByteArray& text)
    {
        loaded_ = static_cast<bool>(document_.load_buffer(text.constData(), static_cast<size_t>(text.size())));
    }

    bool Loaded() const { return loaded_; }

    pugi::xml_node Node(const char* xpath) const { return document_.select_node(xpath).node(); }

    QByteArray Text() const
    {
        std::ostringstream out;
        document_.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
        return QByteArray::fromStdString(out.str());
    }

private:
    pugi::xml_document document_;
    bool loaded_ = false;
};
