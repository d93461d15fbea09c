#pragma once

#include <locale>
#include <string>

namespace dr {

/// The locale of the machine the game runs on, made once from the environment (the classic
/// locale when the environment names one that is not installed). Only the menu's money text
/// is written with it; the program's global locale is never changed.
const std::locale& MachineLocale();

/// A whole amount with the thousands separators of `locale` and no decimals, as UTF-8 (so a
/// separator outside ASCII, such as a narrow no-break space, comes out whole).
std::string FormatWithThousands(long long amount, const std::locale& locale);

/// The menu's balance: the amount with the locale's thousands separators, then " $".
std::string MoneyText(int amount, const std::locale& locale);

}  // namespace dr
