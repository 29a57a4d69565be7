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

    virtual Rect GetBounds() const { return {x, y, width, height}; }
    virtual bool Overlaps(const WidgetContainer& other) const;
    virtual void AddChild(Widget* widget);
    virtual void RemoveChild(Widget* widget);
    virtual bool HasChild(const Widget* widget) const;
    virtual void ForgetWidget(Widget* widget) { (void)widget; }
    // Removes every child (recursing into grandchildren first when `recursive`), deleting
    // each when `deleteWidgets`.
    virtual void RemoveAllChildren(bool deleteWidgets, bool recursive);
    virtual void SetFocus(Widget* widget) { (void)widget; }
    // Depth first in list order from here: true if `first` comes before `second`.
    virtual bool IsBeneath(const Widget* first, const Widget* second) const;
    virtual void InvalidateAll();
    virtual void RaiseToTop(Widget* widget);
    virtual void LowerToBottom(Widget* widget);
    virtual void MoveBehind(Widget* widget, Widget* reference);
    virtual void MoveInFrontOf(Widget* widget, Widget* reference);
    virtual void GetAbsolutePosition(int& absX, int& absY) const;
    virtual void Invalidate(Widget* child);
    virtual void Invalidate();
    virtual void InvalidateWithCover(Widget* child);
    virtual void InvalidateWithCover();
    virtual void Attached(WidgetManager* newManager);
    virtual void Detached(WidgetManager* oldManager);
    virtual void Update();
    virtual void UpdateTree(FlagWalkState& flags);
    virtual void UpdateFractional(float fraction) { (void)fraction; }
    virtual void UpdateTreeFractional(FlagWalkState& flags, float fraction);
    virtual void Draw(Graphics& g) { (void)g; }
    virtual void DrawTree(FlagWalkState& flags, Graphics& g);
    virtual void SystemColoursChangedTree();
    virtual void SystemColoursChanged() {}

    const std::list<Widget*>& Children() const { return children; }
    WidgetContainer* Parent() const { return parent; }
    WidgetManager* Manager() const { return manager; }
    bool IsDirty() const { return dirty; }
    int UpdateCount() const { return updateCount; }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool translucent = false; // dirtying it dirties what lies under it
    bool clipSelf = true;
    FlagsMod flagChanges; // applied to the flags of itself and its subtree
    int priority = 0;     // draw priority for deferred overlays
    int zOrder = 0;

  protected:
    friend class WidgetManager;

    // Inserts at the z-order place searched from `start` (see the .cpp).
    // Takes a child out of the list without any other bookkeeping.
    void EraseChild(Widget* widget);
    void InsertByZOrder(Widget* widget, std::list<Widget*>::iterator start);
    void DrawChildren(FlagWalkState& flags, Graphics& g);
    void MarkDirtyInside(const Rect& area, std::list<Widget*>::iterator from,
                         std::list<Widget*>::iterator to);

    std::list<Widget*> children;
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
    bool childListChanged = false;
    std::list<Widget*>::iterator walkPosition{};
    bool walking = false;
    int32_t lastTickSeen = 0;
    int32_t updateCount = 0;
    bool dirty = false;
};

} // namespace Quilo
