#pragma once

#include "manager/WriteRefusal.h"

#include <QCommandLineParser>

class TAppSettings;
class TCliContext;
class TKBLayout;

// Read-back and backup as the settings say, unless --no-verify or --no-backup turn them off.
void ApplySafetyOptions(TAppSettings& settings, const QCommandLineParser& parser);
// The layout check's messages, as warnings; the keyboard's manager refuses the write.
void WarnLayoutErrors(TCliContext& context, TKBLayout& layout);
// What the manager refused, with what --force does about it.
EError RefusedWithForceNote(const EWriteRefused& refused);
