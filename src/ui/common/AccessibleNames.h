#pragma once

class QAbstractButton;
class QWidget;

// Screen readers read a button by its text: one that shows only "..." is named by its tool
// tip ("Select scancodes for this field").
void NameByToolTip(QAbstractButton& button);

// Screen readers take a list's name from the list alone, not from its label: every item view
// of the window without a name of its own gets its label's text (a label whose buddy it is,
// or the title of the group box it sits in).
void NameItemViewsByLabels(QWidget& window);
