#!/usr/bin/env bash
# The library exports the global operators and the allocator object, and keeps its internals
# (heap, stacks) to itself.
set -euo pipefail
lib=$1
syms=$(nm -D --defined-only "$lib" | awk '{print $3}')
status=0
for s in _Znwm _Znam _ZnwmRKSt9nothrow_t _ZnamRKSt9nothrow_t _ZdlPv _ZdaPv \
         _ZdlPvRKSt9nothrow_t _ZdaPvRKSt9nothrow_t _ZdlPvm _ZdaPvm gGlobalVexaAllocator \
         _Z18GetGlobalSizeTablev _Z23CanAccessPrecedingBytesPKvm _Z18AllocationUnitTestv \
         _ZN14HydraAllocator8InstanceEv _ZN11HydraThread3RunEv; do
  if ! grep -qx "$s" <<<"$syms"; then echo "missing export: $s"; status=1; fi
done
if grep -E 'BuddyHeap|SharedStack|SingleConsumerStack' <<<"$syms"; then
  echo "internal symbols exported"; status=1
fi
grep -q 'NODELETE' <<<"$(readelf -d "$lib")" || { echo "library can be unloaded"; status=1; }
exit $status
