#pragma once
// The block row of each model: the caption of every block button, where its on state
// lives in the patch, and which page the block shows.

#include <cstdint>
#include <span>

namespace rw {

constexpr int MaxBlocks = 15;

struct BlockInfo {
    const char* caption;
    int16_t switchPos; // the on/off byte; -1 for none (the GT-5's bits, the Assign block)
    int16_t page;      // the block's page, or the first of its type pages
    int16_t typePos;   // the byte whose value is added to page; -1 for a one-page block
    int16_t types;     // how many type pages follow page (1 for a one-page block)
};

// The PageCode of no page: a block whose type byte names none of its types.
constexpr int16_t NoPage = -1;

// The blocks of a model in button order, the Assign block last; empty for another code.
std::span<const BlockInfo> BlockRow(int model);

// The PageCode block i of model shows for the patch bytes given; NoPage for a type
// byte outside the block's types, or a block the model lacks.
int16_t BlockPage(int model, int i, std::span<const uint8_t> data);

// Whether block i's button shows on.
bool BlockIsOn(int model, int i, std::span<const uint8_t> data);

} // namespace rw
