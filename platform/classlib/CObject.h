// The root of the class library's objects, and the command target that owns a message map.
#pragma once

#include "platform/classlib/MessageMap.h"

class CObject {
 public:
  virtual ~CObject() = default;

 protected:
  CObject() = default;
};

class CCmdTarget : public CObject {
 public:
  virtual const AFX_MSGMAP* GetMessageMap() const { return &messageMap; }

  // Finds the handler for a message in this object's map and its bases' maps, the most
  // derived first; nullptr when there is none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

 protected:
  static const AFX_MSGMAP_ENTRY _messageEntries[];
  static const AFX_MSGMAP messageMap;
};
