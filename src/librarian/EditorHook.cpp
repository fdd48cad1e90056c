/*
 * Keeps the program's one editor opener in a function-local static, built when first asked for.
 */
#include "librarian/EditorHook.h"

namespace rw {

namespace {

PatchEditorOpener& Opener() {
    static PatchEditorOpener opener;
    return opener;
}

} // namespace

void SetPatchEditorOpener(PatchEditorOpener opener) {
    Opener() = std::move(opener);
}

const PatchEditorOpener& PatchEditor() {
    return Opener();
}

} // namespace rw
