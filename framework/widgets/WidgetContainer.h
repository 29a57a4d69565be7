// WidgetContainer: a node of the widget tree: a rectangle relative to its parent and an
// ordered list of children (ascending z-order: the first is drawn first, the last is on
// top). Containers never own their children; removing a child does not delete it unless
// RemoveAllChildren is asked to. The WidgetManager (framework/widgets/WidgetManager.h) is the
// root; Widget (framework/widgets/Widget.h) adds input and look. Main thread only.
#pragma once

#include "framework/widgets/WidgetFlags.h"
#include "graphics/Rect.h"

#include <cstdint>
#include <list>

namespace Quilo {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer {
  public:
    WidgetContainer() = default;
    virtual ~WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    // The rectangle in the parent's coordinates.
    virtual Rect GetBounds() const { return {x, y, width, height}; }
    // True when the two rectangles share a pixel (both in the same parent's coordinates).
    virtual bool Overlaps(const WidgetContainer& other) const;
    // Puts the widget on this node at its z-order's place (nothing when already a child)
    // and attaches it to this tree's manager. Borrowed: the caller keeps ownership and
    // must remove it before deleting it.
    virtual void AddChild(Widget* widget);
    // Takes the widget and its subtree off (the manager forgets them as focus, pointer or
    // drag target); nothing when it is not a child. It is not deleted.
    virtual void RemoveChild(Widget* widget);
    // True when the widget is a direct child.
    virtual bool HasChild(const Widget* widget) const;
    // The manager drops every reference it holds to the widget (focus, pointer, press);
    // nothing on other nodes.
    virtual void ForgetWidget(Widget* widget) { (void)widget; }

    // Removes every child (recursing into grandchildren first when `recursive`), deleting
    // each when `deleteWidgets`.
    virtual void RemoveAllChildren(bool deleteWidgets, bool recursive);

    // The manager gives the widget the keyboard focus; nothing on other nodes.
    virtual void SetFocus(Widget* widget) { (void)widget; }
    // Depth first in list order from here: true if `first` comes before `second`.
    virtual bool IsBeneath(const Widget* first, const Widget* second) const;
    // Marks this node and everything below it for drawing.
    virtual void InvalidateAll();

    // Reorders a child among its siblings: on top of all, beneath all, right behind or
    // right in front of `reference` (a sibling). Nothing when `widget` is not a child.
    virtual void RaiseToTop(Widget* widget);
    virtual void LowerToBottom(Widget* widget);
    virtual void MoveBehind(Widget* widget, Widget* reference);
    virtual void MoveInFrontOf(Widget* widget, Widget* reference);

    // This node's top-left corner in screen (game) coordinates.
    virtual void GetAbsolutePosition(int& absX, int& absY) const;

    // Marks the child (or this node) for drawing, and the siblings above it that it
    // overlaps. Call after changing what a widget shows.
    virtual void Invalidate(Widget* child);
    virtual void Invalidate();
    // As Invalidate, and also the siblings beneath that show through it: for a widget
    // that is see-through or moved away from where it was drawn.
    virtual void InvalidateWithCover(Widget* child);
    virtual void InvalidateWithCover();

    // The subtree joined / left a manager's tree (called on every node of it).
    virtual void Attached(WidgetManager* newManager);
    virtual void Detached(WidgetManager* oldManager);

    // Once per fixed update (100 a second): override to advance the node's state.
    virtual void Update();
    // The manager's walk: Update on this node, then on the children in list order. A
    // game calls Update, not this.
    virtual void UpdateTree(FlagWalkState& flags);
    // Between updates, with the fraction of the next update already elapsed (0 to 1).
    virtual void UpdateFractional(float fraction) { (void)fraction; }
    // The manager's walk for UpdateFractional.
    virtual void UpdateTreeFractional(FlagWalkState& flags, float fraction);
    // Paints the node; `g` is translated to its top-left and clipped to it (clipSelf).
    virtual void Draw(Graphics& g) { (void)g; }
    // The manager's walk: Draw on this node, then the children bottom to top.
    virtual void DrawTree(FlagWalkState& flags, Graphics& g);
    // The manager's walk for SystemColoursChanged.
    virtual void SystemColoursChangedTree();
    // The system's colours changed: a node that draws with them updates itself.
    virtual void SystemColoursChanged() {}

    // The children, bottom first (borrowed).
    const std::list<Widget*>& Children() const { return children; }
    // The parent node, or null for the manager and a widget not on a tree.
    WidgetContainer* Parent() const { return parent; }
    // The manager of the tree this node is on, or null.
    WidgetManager* Manager() const { return manager; }
    // True when the node waits to be drawn.
    bool IsDirty() const { return dirty; }
    // Updates this node has run.
    int UpdateCount() const { return updateCount; }

    int x = 0;                // left edge in the parent's coordinates
    int y = 0;                // top edge in the parent's coordinates
    int width = 0;            // pixels across
    int height = 0;           // pixels down
    bool translucent = false; // dirtying it dirties what lies under it
    bool clipSelf = true;     // its drawing is clipped to its rectangle
    FlagsMod flagChanges;     // applied to the flags of itself and its subtree
    int priority = 0;         // draw priority for deferred overlays
    int zOrder = 0;           // AddChild places a higher z-order above a lower one

  protected:
    friend class WidgetManager;

    // Takes a child out of the list without any other bookkeeping.
    void EraseChild(Widget* widget);
    // Inserts at the z-order place searched from `start` (see the .cpp).
    void InsertByZOrder(Widget* widget, std::list<Widget*>::iterator start);
    // Draws the children bottom to top, each translated and clipped to itself.
    void DrawChildren(FlagWalkState& flags, Graphics& g);
    // Marks the visible children in [from, to) that overlap `area`.
    void MarkDirtyInside(const Rect& area, std::list<Widget*>::iterator from,
                         std::list<Widget*>::iterator to);

    std::list<Widget*> children;                 // bottom first; borrowed
    WidgetManager* manager = nullptr;            // the tree's manager, or null
    WidgetContainer* parent = nullptr;           // null for the manager
    bool childListChanged = false;               // a walk's list changed under it
    std::list<Widget*>::iterator walkPosition{}; // the child a walk is at
    bool walking = false;                        // a walk over the children is under way
    int32_t lastTickSeen = 0;                    // the manager's update count at the last update
    int32_t updateCount = 0;                     // see UpdateCount
    bool dirty = false;                          // see IsDirty
};

} // namespace Quilo
