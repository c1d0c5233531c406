#pragma once

class TCodeAction;
class TIButtonKey;
class TIButtonKeys;
class TKeyLock;

// Whether a working copy differs from its section, so that OK after only looking changes
// nothing. Codes and sounds compare by text and bytes.
bool SameCodeAction(const TCodeAction& first, const TCodeAction& second);
bool SameKeyLock(const TKeyLock& first, const TKeyLock& second);
bool SameIButtonKey(const TIButtonKey& first, const TIButtonKey& second);
bool SameIButtonKeys(const TIButtonKeys& first, const TIButtonKeys& second);
