#pragma once
// A font size typed into a size box (the Format toolbar's, the rich text editor's): the same
// bounds and the same refusal wherever a size is typed.

#include <QString>
#include <optional>

// The size when the text is a whole number the font's Size takes (its declared range), else
// none; refusal then gets what to tell the user, an empty box included.
std::optional<int> ppTypedFontSize(const QString& text, QString* refusal = nullptr);
