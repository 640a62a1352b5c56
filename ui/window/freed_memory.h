#pragma once

namespace calc87 {

// Gives the system back what the allocator keeps of freed memory. glibc serves the next large
// blocks from its heap once a large one has been freed, and returns that heap only when asked:
// the megabytes of a long text would stay resident after the field lets go of it.
void ReturnFreedMemory();

}  // namespace calc87
