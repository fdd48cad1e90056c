#pragma once
// The patch name as the editor shows it: the bytes of the model's name field as text,
// and text back into those bytes. Byte 7Eh is "»" and 7Fh "«" both ways; byte 255
// (unreadable) reads as "?".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rw {

// True for the characters the units' name field holds: codes 32 to 125, "»" and "«".
bool NameCharAllowed(char32_t c);

// The name bytes of model as text, trailing spaces kept.
std::u32string NameFromBytes(std::span<const uint8_t> data, int model);

// text padded with spaces to the name's length into the name bytes of model; a
// character the field cannot hold is stored as "?". Text past the length is dropped.
void NameToBytes(std::u32string_view text, std::span<uint8_t> data, int model);

// The name bytes after an edit of the name box turned the name shown into typed: the
// characters before and after the edit keep their bytes, also those the box cannot
// show; the characters the edit put in are stored as NameToBytes stores them.
void TypedNameToBytes(std::u32string_view typed, std::span<uint8_t> data, int model);

// Whether every character that edit put in is one the name field holds.
bool TypedNameAllowed(std::u32string_view typed, std::span<const uint8_t> data, int model);

} // namespace rw
