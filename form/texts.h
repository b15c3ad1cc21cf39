// Every text the user sees or hears, in French, in one place: the window's
// captions and names, the progress window's, and the failure messages'. Texts
// are UTF-8. "{}" in a text marks where a quoted text or a figure goes.
#pragma once

#include "zolk_product.h"

#include <string>
#include <string_view>

namespace zolk::form::text {

// The window and its controls.
inline constexpr std::string_view kWindowTitle = product::kDisplayName; // from cmake/ZolkFacts.cmake
inline constexpr std::string_view kR = "Résultat";
inline constexpr std::string_view kTrouver = "&Trouver"; // "&" marks the access key, T
inline constexpr std::string_view kB = "ZOLK 2";
inline constexpr std::string_view kA = "ZOLK 1";
inline constexpr std::string_view kLabel1 = "Le ZOLK est :";
// What a search engine shows of the page, under its title.
inline constexpr std::string_view kPageDescription
    = "Le plus grand diviseur commun de deux nombres, trouvé dans la page : "
      "rien n'est envoyé, et le calcul marche aussi hors ligne.";
// The page's link to its licence and the notices of what it is made with.
inline constexpr std::string_view kLicencesLink = "Licences";
// What a screen reader calls each control.
inline constexpr std::string_view kRName = "Résultat";
inline constexpr std::string_view kTrouverName = "Trouver";
inline constexpr std::string_view kBName = "Second nombre";
inline constexpr std::string_view kAName = "Premier nombre";
inline constexpr std::string_view kLabel1Name = "Le ZOLK est :";

// The progress window of a long press.
inline constexpr std::string_view kProgressTitle = kWindowTitle;
inline constexpr std::string_view kProgressLine = "Calcul en cours…";
inline constexpr std::string_view kCancelCaption = "Annuler";
// The button that closes a failure message, where the platform has none of its own.
inline constexpr std::string_view kOkCaption = "OK";
inline constexpr std::string_view kProgressBarName = "Progression du calcul";
inline constexpr std::string_view kPercent = "{}\u00a0%"; // a no-break space before the sign

// What a screen reader says of a new result: the label's words, then the result.
inline constexpr std::string_view kAnnouncement = "Le ZOLK est : {}";

// A user's text quoted in a message.
inline constexpr std::string_view kQuote = "« {} »";

// The failure messages: a headline, what went wrong, then a detail, why.
inline constexpr std::string_view kTypeMismatch = "Incompatibilité de type";
inline constexpr std::string_view kNotANumber = "{} n'est pas un nombre.";
inline constexpr std::string_view kUseThePoint = "Le séparateur décimal est le point : écrivez {}.";
inline constexpr std::string_view kOverflow = "Dépassement de capacité";
inline constexpr std::string_view kBeyondLimits = "{} dépasse les limites des nombres.";
inline constexpr std::string_view kImpossible = "Calcul impossible";
inline constexpr std::string_view kNotPositive = "Les deux nombres doivent être strictement positifs.";
inline constexpr std::string_view kTooManyDigits
    = "Les nombres ont trop de chiffres significatifs pour être comparés exactement ({} au plus).";
inline constexpr std::string_view kTooFarApart = "Les deux nombres sont trop éloignés l'un de l'autre.";
inline constexpr std::string_view kOutOfMemory = "Mémoire insuffisante";
inline constexpr std::string_view kNoMemory = "Le calcul demande plus de mémoire qu'il n'y en a.";
// The page's calculation runs beside it, and may fail to start (its script
// not loaded, say): no fault of the numbers.
inline constexpr std::string_view kRunUnavailable = "Calcul indisponible";
inline constexpr std::string_view kRunDidNotStart
    = "La page n'a pas pu lancer son calcul. Recharger la page peut suffire à le rétablir.";

// The text with `value` where its "{}" is; a text without one is kept whole.
//
// In the examples, the text comes first, then the value.
//
// Examples of filledIn:
//   "{} au plus" 15    -> "15 au plus"
//   "« {} »" 12        -> "« 12 »"
//   "sans marque" 12   -> "sans marque"
[[nodiscard]] std::string filledIn(std::string_view text, std::string_view value);

// A fraction as the French write a percentage, rounded down, with a no-break
// space before the sign.
//
// Examples of percentText:
//   0      -> "0\u00a0%"
//   0.25   -> "25\u00a0%"
//   0.999  -> "99\u00a0%"
//   1      -> "100\u00a0%"
[[nodiscard]] std::string percentText(double fraction);

} // namespace zolk::form::text
