// Groups of objects. The designer's rubber-band selection is a temporary group selection (kind
// 58), always the last slot of the table, whose data block is its member list: u16 count, then
// that many u16 object ids in the order the members were collected. TOGGLEGROUP turns it into a
// lasting group (kind 580) at the same slot and back. The group's rectangle is the union of its
// members' rectangles after every operation below except a plain move.
#pragma once

#include <vector>

#include "model/form_record.h"
#include "wintypes.h"

namespace plt {
// The member ids of the group at `index` (empty without a member list).
std::vector<WORD> groupMembers(HGLOBAL record, int index);
std::vector<WORD> groupMembers(const FormView& form, int index);
// Gives the group slot a new member list of the ids, with room for at least `room` ids (the old
// list is freed); false when no memory.
bool storeMembers(ObjectSlot group, const std::vector<WORD>& ids, size_t room);
// Posts message 1801 (a designed form changed) to the designer's status window in edit mode.
void notifyFormChanged(HWND formWindow);
}  // namespace plt

// Collects the objects (menu items excepted) that lie wholly inside the selection's rectangle
// (an empty rectangle counts as 2 pixels larger on every side) as members, and makes the
// selection's rectangle their union. True when at least one member was found.
BOOL COLLECTGROUPMEMBERS(HGLOBAL record, int selectionIndex);
// Drops the group selection at `index` (the last slot): count and last id decrease by 1 and its
// style block, member list and name are freed. Any other slot is left alone.
void DROPGROUPSELECT(HGLOBAL record, int index);
// A group selection becomes a group; a group is deleted (its members stay) and *current becomes
// -1. 1 when something changed, 0 for other kinds and index -1.
WORD TOGGLEGROUP(HWND formWindow, int16_t* current);
// Moves every member's rectangle (and window) by (dx, dy); the group's rectangle is the caller's.
void MOVEGROUPMEMBERS(HWND formWindow, int dx, int dy, int groupIndex);
// Scales every member from the old origin and extent to the new ones (coordinates v become
// (v - old origin) x new extent / old extent + new origin, truncating).
void SCALEGROUPMEMBERS(HWND formWindow, POINT oldOrigin, POINT newOrigin, int oldWidth, int oldHeight, POINT newSize,
                       int groupIndex);
// Aligns every member against the group's rectangle: 65 left, 66 right, 67 top, 68 bottom,
// 69 centre across, 70 centre down.
void ALIGNGROUPMEMBERS(HWND formWindow, int groupIndex, WORD command);
// Gives every member the first member's height (heights flag) or width.
void SAMESIZEGROUPMEMBERS(HWND formWindow, int groupIndex, WORD heights);
// Places the members one after the other, `gap` pixels apart, down or across, from the topmost
// (leftmost) member.
void SPACEGROUPMEMBERS(HWND formWindow, int groupIndex, WORD down, int gap);
