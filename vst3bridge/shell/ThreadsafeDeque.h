#pragma once
// A single-producer single-consumer queue of nodes holding 64 items each. The writer appends
// to the tail node and links a fresh node when it is full; the reader takes from the head node
// and frees it once it has read it all and a next node exists. The count is the only shared
// word besides the links, so neither side ever waits for the other.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace bridge {

template <class T>
class threadsafe_deque {
 public:
  static constexpr int32_t kNodeSize = 64;

  threadsafe_deque() : fHead(new Node), fTail(fHead) {}
  ~threadsafe_deque() {
    while (fHead) {
      Node* next = fHead->next.load(std::memory_order_relaxed);
      delete fHead;
      fHead = next;
    }
  }
  threadsafe_deque(const threadsafe_deque&) = delete;
  threadsafe_deque& operator=(const threadsafe_deque&) = delete;

  // Producer side. Raises std::bad_alloc when a new node cannot be had; the item is then lost
  // and the queue unchanged.
  void push_back(const T& item) {
    if (fTail->written == kNodeSize) {
      Node* node = new Node;
      fTail->next.store(node, std::memory_order_release);
      fTail = node;
    }
    fTail->items[fTail->written++] = item;
    fCount.fetch_add(1, std::memory_order_release);
  }

  // Consumer side: false when nothing is waiting.
  bool pop_front(T& out) {
    if (fCount.load(std::memory_order_acquire) == 0) return false;
    if (fHead->read == kNodeSize) {
      // The count says an item exists past this full node, so the link is there.
      Node* next = fHead->next.load(std::memory_order_acquire);
      delete fHead;
      fHead = next;
    }
    out = fHead->items[fHead->read++];
    fCount.fetch_sub(1, std::memory_order_acq_rel);
    return true;
  }

  int32_t size() const { return fCount.load(std::memory_order_acquire); }
  bool empty() const { return size() == 0; }

 private:
  struct Node {
    T items[kNodeSize];
    int32_t written = 0;  // producer's
    int32_t read = 0;     // consumer's
    std::atomic<Node*> next{nullptr};
  };
  Node* fHead;  // consumer's
  Node* fTail;  // producer's
  std::atomic<int32_t> fCount{0};
};

}  // namespace bridge
