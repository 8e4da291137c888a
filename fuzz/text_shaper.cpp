// The Persian shaper and the UTF-8 helpers: any bytes as player or
// translator text, and the same bytes as UTF-16 code units.
#include <string>

#include "framework/text/persian_text_ui.h"
#include "framework/text/utf8.h"
#include "fuzz/support.h"

using tessaro::localization::PersianTextUI;
namespace utf8 = tessaro::utf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Prepare();
  const std::string text = brisk_fuzz::Text(data, size);

  // Bad bytes become U+FFFD: what comes out is valid, and valid text is kept.
  const std::string repaired = utf8::Repaired(text);
  if (!utf8::IsValid(repaired)) brisk_fuzz::Broken("Repaired gave invalid UTF-8");
  if (utf8::IsValid(text) && repaired != text) brisk_fuzz::Broken("Repaired changed valid UTF-8");
  if (utf8::FromUtf16(utf8::ToUtf16(repaired)) != repaired) brisk_fuzz::Broken("UTF-16 round trip changed the text");
  if (!utf8::IsValid(utf8::Trimmed(text))) brisk_fuzz::Broken("Trimmed gave invalid UTF-8");

  for (bool rightToLeft : {true, false})
    if (!utf8::IsValid(PersianTextUI::ShapeText(text, rightToLeft)))
      brisk_fuzz::Broken("ShapeText gave invalid UTF-8");

  // Raw code units, lone surrogates and all.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  const std::u16string shaped = PersianTextUI::ShapeText(units, true);
  if (!utf8::IsValid(utf8::FromUtf16(shaped))) brisk_fuzz::Broken("FromUtf16 gave invalid UTF-8");
  return 0;
}
