#pragma once

class QPrinter;

// Gives the printer's page the margins that the layout's drawing area leaves: the edges the
// printer cannot print, or those of the PDF export when it can print to the very edge, so
// that keys cut from the sheet keep a border.
void SetPrintMargins(QPrinter& printer);
