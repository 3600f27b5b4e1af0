// Internal to the shell: text conversions of the built-in controls.
#pragma once

#include <QString>

namespace shell {

// Multi-line fields keep lines apart with "\n"; callers see CR LF.
QString FromCrLf(const QString& text);
QString ToCrLf(const QString& text);

// A label's text with its prefix characters processed: "&&" shows "&", a
// single "&" marks the next letter and is not shown.
QString WithoutPrefixes(const QString& text);

}  // namespace shell
