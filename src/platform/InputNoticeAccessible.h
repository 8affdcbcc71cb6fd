#pragma once
// What a screen reader learns of an input notice: a notification carrying the notice's words,
// shown when the notice comes up and controlled by the field it speaks of. Without it a notice is a
// nameless label in a window of its own, of which nothing is said when it appears.

class QWidget;

// Makes every InputNotice a notification for assistive technology (once per run; later calls do nothing).
void InstallInputNoticeAccessibility();
// Tells assistive technology that the notice has just come up with its current words.
void AnnounceInputNotice(QWidget& notice);
