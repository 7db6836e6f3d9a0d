// The global allocation operators of a host process that runs an allocator of its own (as one
// with a replacement allocator preloaded does). A test that links this file and exports its
// symbols hands every plug-in it loads these operators: each block carries a tag, and a block
// given back without the tag (made by another allocator) is counted and leaked rather than
// freed into the wrong heap.
#pragma once

namespace vexatest {

long TaggedAllocations();  // blocks made so far
long ForeignFrees();       // blocks given back that these operators did not make

}  // namespace vexatest
