// Reading and searching the items of a list box through its messages.
#pragma once

#include "platform/classlib/CWnd.h"

// The text of item `index`; empty when there is no such item.
CString ListItemText(const CWnd& list, int index);

// The index of the first item from `first` on whose text is exactly `text`, or LB_ERR.
int FindListItemExact(const CWnd& list, const char* text, int first);

// Appends an item at the end of the list.
void AppendListItem(const CWnd& list, const char* text);
