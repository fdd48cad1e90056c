#pragma once
// What the editor asks of the window that owns the edited patch: its bytes, writing a
// byte back, the unsaved-changes marker and sending the stored patch to the unit again.

#include <cstdint>

namespace rw {

class PatchOwner {
  public:
    virtual ~PatchOwner() = default;
    // Byte i of the owner's selected patch; 255 when there is none.
    virtual uint8_t Data(int i) const = 0;
    // Writes b into byte i of the selected patch; the owner marks what changed.
    virtual void Data(int i, uint8_t b) = 0;
    virtual bool SaveStatus() const = 0;
    virtual void SaveStatus(bool shown) = 0;
    // Queues the stored patch to the unit's edit buffer.
    virtual void ReSendData() = 0;
};

} // namespace rw
