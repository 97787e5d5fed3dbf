// CStringList: a doubly linked list of texts whose positions are its nodes.
#include "platform/classlib/CStringList.h"

#include <stdexcept>

// Stores each text in its own heap node, linked both ways, and gives out the node's address as the
// position. The list owns its nodes, so a position is valid until its node is removed. Head, tail
// and count change together: both pointers are null exactly when the list is empty.
struct CStringList::Node {
  CString text;
  Node* prev = nullptr;
  Node* next = nullptr;
};

namespace {
template <class NodeType>
NodeType* NodeAt(POSITION position) {
  // Stepping past the end throws instead of dereferencing null, so callers test the position
  // before GetNext or GetAt.
  if (position == nullptr) throw std::invalid_argument("CStringList: null position");
  return reinterpret_cast<NodeType*>(position);
}
}  // namespace

CStringList::~CStringList() { RemoveAll(); }

POSITION CStringList::AddHead(const char* text) {
  Node* node = new Node{CString(text), nullptr, m_pHead};
  if (m_pHead) m_pHead->prev = node;
  m_pHead = node;
  // In an empty list the new node becomes the tail as well.
  if (!m_pTail) m_pTail = node;
  ++m_nCount;
  return reinterpret_cast<POSITION>(node);
}

POSITION CStringList::AddTail(const char* text) {
  Node* node = new Node{CString(text), m_pTail, nullptr};
  if (m_pTail) m_pTail->next = node;
  m_pTail = node;
  if (!m_pHead) m_pHead = node;
  ++m_nCount;
  return reinterpret_cast<POSITION>(node);
}

void CStringList::RemoveAll() {
  for (Node* node = m_pHead; node != nullptr;) {
    // The link is read before the node that holds it is deleted.
    Node* next = node->next;
    delete node;
    node = next;
  }
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
}

POSITION CStringList::GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pHead); }

POSITION CStringList::GetTailPosition() const { return reinterpret_cast<POSITION>(m_pTail); }

CString& CStringList::GetNext(POSITION& rPosition) {
  Node* node = NodeAt<Node>(rPosition);
  rPosition = reinterpret_cast<POSITION>(node->next);
  return node->text;
}

const CString& CStringList::GetNext(POSITION& rPosition) const {
  const Node* node = NodeAt<Node>(rPosition);
  rPosition = reinterpret_cast<POSITION>(node->next);
  return node->text;
}

CString& CStringList::GetAt(POSITION position) { return NodeAt<Node>(position)->text; }

const CString& CStringList::GetAt(POSITION position) const { return NodeAt<Node>(position)->text; }

void CStringList::RemoveAt(POSITION position) {
  // A missing neighbour means the list's own end pointer is updated instead. Removing B from A, B,
  // C joins A and C; removing a sole node sets head and tail to null.
  Node* node = NodeAt<Node>(position);
  (node->prev ? node->prev->next : m_pHead) = node->next;
  (node->next ? node->next->prev : m_pTail) = node->prev;
  delete node;
  --m_nCount;
}
