#pragma once
// A single-producer single-consumer queue of nodes holding 64 items each. The writer appends
// to the tail node and links a fresh node when it is full; the reader takes from the head node
// and, once it has read it all and a next node exists, hands it back to the writer through a
// recycle stack. Nodes reserved beforehand and recycled ones let a writer on the audio thread
// go on without a heap call (`try_push_back`); other writers may allocate (`push_back`).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace bridge {

template <class T>
class threadsafe_deque {
 public:
  static constexpr int32_t kNodeSize = 64;

  // `reservedNodes` spare nodes beyond the first, made now.
  explicit threadsafe_deque(int32_t reservedNodes = 0) : fHead(new Node), fTail(fHead) {
    for (int32_t i = 0; i < reservedNodes; ++i) Recycle(new Node);
  }
  ~threadsafe_deque() {
    for (Node* list : {fHead, fSpare.load(std::memory_order_acquire)}) {
      while (list) {
        Node* next = list->next.load(std::memory_order_relaxed);
        delete list;
        list = next;
      }
    }
  }
  threadsafe_deque(const threadsafe_deque&) = delete;
  threadsafe_deque& operator=(const threadsafe_deque&) = delete;

  // Producer side. Raises std::bad_alloc when a new node cannot be had; the item is then lost
  // and the queue unchanged.
  void push_back(const T& item) {
    if (fTail->written == kNodeSize) Link(TakeSpare() ? fTaken : new Node);
    Append(item);
  }
  // Producer side, never allocating: false (the item not queued) when the tail node is full
  // and no spare node is left.
  bool try_push_back(const T& item) {
    if (fTail->written == kNodeSize) {
      if (!TakeSpare()) return false;
      Link(fTaken);
    }
    Append(item);
    return true;
  }

  // Consumer side: false when nothing is waiting.
  bool pop_front(T& out) {
    if (fCount.load(std::memory_order_acquire) == 0) return false;
    if (fHead->read == kNodeSize) {
      // The count says an item exists past this full node, so the link is there.
      Node* spent = fHead;
      fHead = spent->next.load(std::memory_order_acquire);
      Recycle(spent);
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

  void Append(const T& item) {
    fTail->items[fTail->written++] = item;
    fCount.fetch_add(1, std::memory_order_release);
  }
  void Link(Node* node) {
    fTail->next.store(node, std::memory_order_release);
    fTail = node;
  }
  // Consumer side (and the constructor): a spent node onto the recycle stack.
  void Recycle(Node* node) {
    node->written = 0;
    node->read = 0;
    Node* top = fSpare.load(std::memory_order_relaxed);
    do {
      node->next.store(top, std::memory_order_relaxed);
    } while (!fSpare.compare_exchange_weak(top, node, std::memory_order_release,
                                           std::memory_order_relaxed));
  }
  // Producer side: a spare node into fTaken. Only the producer pops, so a node cannot leave
  // and come back between reading the top and swapping it out.
  bool TakeSpare() {
    Node* top = fSpare.load(std::memory_order_acquire);
    while (top &&
           !fSpare.compare_exchange_weak(top, top->next.load(std::memory_order_relaxed),
                                         std::memory_order_acquire, std::memory_order_acquire)) {
    }
    if (!top) return false;
    top->next.store(nullptr, std::memory_order_relaxed);
    fTaken = top;
    return true;
  }

  Node* fHead;             // consumer's
  Node* fTail;             // producer's
  Node* fTaken = nullptr;  // producer's: the spare node just taken
  std::atomic<Node*> fSpare{nullptr};
  std::atomic<int32_t> fCount{0};
};

}  // namespace bridge
