#include "ui/sections/SectionWrites.h"

#include "model/Notes.h"

void WriteNotesText(TNotes& notes, const QString& text) {
    if (notes.GetText() == text)
        return;
    notes.ParseText(text);
    notes.Modify(); // emptying a melody marks nothing by itself
}
