// The class library's doubly linked list of texts, walked by positions.
#pragma once

#include "platform/classlib/CObject.h"
#include "platform/classlib/CString.h"
#include "platform/classlib/Position.h"

class CStringList : public CObject {
 public:
  CStringList() = default;
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;
  ~CStringList() override;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  POSITION AddHead(const char* text);
  POSITION AddTail(const char* text);
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // The entry at rPosition; rPosition moves to the following entry (null after the last).
  CString& GetNext(POSITION& rPosition);
  const CString& GetNext(POSITION& rPosition) const;
  CString& GetAt(POSITION position);
  const CString& GetAt(POSITION position) const;
  void RemoveAt(POSITION position);

 private:
  struct Node;
  int m_nCount = 0;
  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
};
