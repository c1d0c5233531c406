#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TKBLayout;

// Sets every field the XML layout file carries, on every layer, key and section, to values
// that differ between layers and keys. The layout must be bound to a model with a reader.
void FillEveryField(TKBLayout& layout);

// Every field the XML layout file carries, one line each, in tree order.
QStringList DumpLayout(const TKBLayout& layout);

// A bitmap key image of about the given size, as the picture stream holds it.
QByteArray SampleBitmapData(int size);
