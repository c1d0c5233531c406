#pragma once

#include <QList>
#include <QPageSize>

class QPrinter;

// The papers a printer takes, as its driver names them; a printer that names none (the PDF
// printer, or no printer at all) takes the usual office and photo sizes.
QList<QPageSize> PaperChoices(const QPrinter& printer);

// The entry of the list that is the printer's current paper, or -1.
qsizetype CurrentPaperIndex(const QList<QPageSize>& papers, const QPrinter& printer);
