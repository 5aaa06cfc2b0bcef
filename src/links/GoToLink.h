#pragma once
// Opening link files and web pages with the desktop's default handler.

#include <string>

namespace grostan {

// Opens "play.url" when it exists.
void OpenPlayUrl();
// Opens the file with the desktop's handler when it exists: the user's own
// copy, else one shipped with the game's data.
void OpenFileIfExists(const std::string& fileName);
// Opens an http:// or https:// address in the desktop's browser; anything
// else is refused.
void OpenUrl(const std::string& url);

}  // namespace grostan
