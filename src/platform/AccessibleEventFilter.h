#pragma once
// What of the program's accessibility events reaches a screen reader. Each event is one a screen
// reader works through before it speaks again, and some of Qt's mislead it:
// - A control not shown (it, its page or its window hidden) tells nothing of its text, caret,
//   selection, state, name or value: an open filled every page and sent hundreds, and the first
//   words came seconds late. A control met before is told, when it shows again, the name,
//   description and states that changed meanwhile, which screen readers keep.
// - A name, description or text set to what it has is not sent. A value is told once the event
//   loop turns, if it changed and the control still shows: a page filling a combo box set it
//   three times. A control that comes up for the first time tells nothing of what changes in
//   that turn: a screen reader asks it afterwards.
// - A field tells its caret and selection only while it holds the keys, and only after its focus
//   was told: Qt's line edit selects its text on Tab before the focus event goes, and a screen
//   reader moved there silently on the caret event, then took the focus as known and said
//   nothing. A field filled while the keys are elsewhere moved a screen reader there.
// - A list or tree that gets the keys tells the focus on its current item, which Qt tells only
//   when the current item changes: Tab into a list said the list and not its row.
// Every other event goes on as Qt sends it.
//
// Installed on top of the handlers there are (a test's recorder); installing again puts it back
// on top after a recorder replaced the chain. A handler installed above it must not pass events
// back to it.

class QAccessibleEvent;

class AccessibleEventFilter {
public:
    static void Install();

private:
    static void update(QAccessibleEvent* event);
};
