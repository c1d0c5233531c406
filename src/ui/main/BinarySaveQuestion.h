#pragma once

class IPrompt;
class QWidget;
class TAppSettings;
class TKBLayout;
class TKBLayoutFormat;

// Binary images keep less than a layout holds. Before one is written from a layout with
// settings it drops, the user is told what would be lost, one line a kind ("Do not ask
// again" stops the question). True when saving may go on.
bool ConfirmBinarySave(const TKBLayoutFormat& format, const TKBLayout& layout,
                       TAppSettings& settings, IPrompt& prompt, QWidget* parent);
