#include "InputNoticeAccessible.h"

#include "InputNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

constexpr const char* kNoticeClassName = "InputNotice";

class InputNoticeInterface : public QAccessibleWidget {
public:
    explicit InputNoticeInterface(InputNotice& notice) : QAccessibleWidget(&notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name || kind == QAccessible::Description)
            return notice().text();
        return QAccessibleWidget::text(kind);
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        if (match.testFlag(QAccessible::Controller)) {
            if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&notice().Field()))
                related.append({field, QAccessible::Controller});
        }
        return related;
    }

private:
    InputNotice& notice() const { return *static_cast<InputNotice*>(widget()); }
};

QAccessibleInterface* noticeInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(kNoticeClassName))
        return nullptr;
    auto* notice = qobject_cast<InputNotice*>(object);
    return notice ? new InputNoticeInterface(*notice) : nullptr;
}

} // namespace

void InstallInputNoticeAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&noticeInterface);
        return true;
    }();
    (void)installed;
}

void AnnounceInputNotice(QWidget& notice)
{
    // Qt keeps quiet of a tool-tip window coming up; a notification shown is what screen readers
    // present, also when it shows already and its words change.
    QAccessibleEvent shown(&notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(&notice, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
