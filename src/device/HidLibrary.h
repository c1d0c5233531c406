#pragma once

// hidapi's one-time set-up, done before the first call that needs it.
namespace HidLibrary {

// Raises "Error loading library hidapi-hidraw" when hidapi cannot start.
void Init();

} // namespace HidLibrary
