#pragma once
// While it lives, the names, descriptions and values given to the controls of a window being
// built are not sent to assistive technology: no one has met those controls yet, and a screen
// reader asks them once they show. Each would be an event a screen reader works through before it
// speaks again: the pages built at the first open sent nearly a thousand and kept the user
// waiting for seconds. Events of any other kind, and of controls already shown, go on.
//
//   UnsentBuildNames quiet(host);
//   ... controls made and filled ...

class QAccessibleEvent;
class QWidget;

class UnsentBuildNames {
public:
    explicit UnsentBuildNames(QWidget& host);
    ~UnsentBuildNames();
    UnsentBuildNames(const UnsentBuildNames&) = delete;
    UnsentBuildNames& operator=(const UnsentBuildNames&) = delete;

private:
    static void update(QAccessibleEvent* event);
};
