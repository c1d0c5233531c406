#pragma once

#include <QCommandLineParser>

class TAppSettings;
class TCliContext;
class TKBLayout;

// Read-back and backup as the settings say, unless --no-verify or --no-backup turn them off.
void ApplySafetyOptions(TAppSettings& settings, const QCommandLineParser& parser);
// A layout with errors is refused unless forced; its messages are shown as warnings.
void CheckLayoutToWrite(TCliContext& context, TKBLayout& layout, bool force);
