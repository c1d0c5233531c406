#pragma once

#include <QByteArray>
#include <QStringList>

class TKBLayout;

// The keys of the layout's current layer whose press codes begin with this scan code (a
// key group counted once, by its top-left key), named as the layout names keys.
QStringList KeysSending(const TKBLayout& layout, const QByteArray& scanCode);
