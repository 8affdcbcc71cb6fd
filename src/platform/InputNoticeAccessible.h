#pragma once
// What a screen reader learns of an input notice: an alert carrying the notice's words, controlled
// by the field it speaks of. Without it a notice is a nameless label in a window of its own.

class QWidget;

// Makes every InputNotice an alert for assistive technology (once per run; later calls do nothing).
void InstallInputNoticeAccessibility();
// Tells assistive technology that the notice has just come up with its current words.
void AnnounceInputNotice(QWidget& notice);
