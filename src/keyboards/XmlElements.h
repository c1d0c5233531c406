#pragma once

class TXmlItem;

// The data files hold only elements where their readers look; comments, stray text and
// instructions that a hand-edited file may carry are passed over.
bool IsXmlElement(const TXmlItem& item);
