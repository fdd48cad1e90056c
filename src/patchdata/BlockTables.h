#pragma once
// How each model's patch bytes divide into blocks: the blocks of IData and the
// message blocks a patch travels in.

#include <span>

namespace rw {

struct PatchBlock {
    int start;
    int length;
};

// The IData block table of a model; empty for an unknown model code.
std::span<const PatchBlock> BlockTable(int model);

// The blocks a patch is sent in, one data-set message each (a3 = index). The GT-3
// and GT-6 send their IData blocks; the GT-5 has six larger message blocks.
std::span<const PatchBlock> MessageBlocks(int model);

// The index of the message block holding a flat position, or -1.
int MessageBlockOf(int model, int position);

} // namespace rw
