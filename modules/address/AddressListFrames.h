#pragma once
// The address list's frame (template 124): menu, tool bar, accelerators and
// the 455 x 386 minimum, built around its view.
class CAddressListView;
class CCommandFrame;

// The list frame with its view; null when the view could not start.
CCommandFrame* NewAddressListFrame();
CAddressListView* AddressListViewOf(CCommandFrame* frame);
