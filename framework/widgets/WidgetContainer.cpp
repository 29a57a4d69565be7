/*
 * Keeps a container's children ordered by zOrder, tracks which widgets need repainting and walks
 * the tree for updates and drawing. Children sit in a std::list drawn front to back, so later
 * entries paint on top, and InsertByZOrder keeps that order for both additions and restacking.
 * Invalidation climbs through parent pointers and marks each widget dirty. Only the root container
 * then marks the siblings of the changed child: those above it, or with InvalidateWithCover also
 * those below. UpdateTree, UpdateTreeFractional and DrawTree walk depth first with a FlagWalkState
 * whose bits each container's flagChanges alter for its own subtree only. The two update walks
 * survive children being removed mid-walk through walkPosition.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "graphics/Graphics.h"

#include <algorithm>

namespace Quilo {

bool WidgetContainer::Overlaps(const WidgetContainer& other) const {
    return !GetBounds().Intersection(other.GetBounds()).IsEmpty();
}

bool WidgetContainer::HasChild(const Widget* widget) const {
    return std::find(children.begin(), children.end(), widget) != children.end();
}

// Forward from `start` to the first child with a z-order not below the widget's; if that
// child is the first one or shares the z-order, the widget goes right before it; otherwise
// (and when the end is reached) search backward for the first child with a z-order not
// above the widget's and insert after it, or at the front.
void WidgetContainer::InsertByZOrder(Widget* widget, std::list<Widget*>::iterator start) {
    auto it = start;
    while (it != children.end() && (*it)->zOrder < widget->zOrder)
        ++it;
    // zOrders [0, 0, 5], inserting a 5: starting from the end it lands after the last 5; starting
    // from the beginning it stops at the first 5 and goes before it. RaiseToTop and LowerToBottom
    // therefore move a widget to the top or bottom of its own zOrder band only.
    if (it != children.end() && (it == children.begin() || (*it)->zOrder == widget->zOrder)) {
        children.insert(it, widget);
        return;
    }
    while (it != children.begin()) {
        auto before = std::prev(it);
        if ((*before)->zOrder <= widget->zOrder) {
            children.insert(it, widget);
            return;
        }
        it = before;
    }
    children.push_front(widget);
}

void WidgetContainer::EraseChild(Widget* widget) {
    const auto pos = std::find(children.begin(), children.end(), widget);
    if (pos == children.end()) return;
    // Keep an update walk over this list on the child after the removed one.
    if (walking && walkPosition == pos) {
        // erase returns the next element; because childListChanged is set, the walk visits that
        // element without advancing.
        walkPosition = children.erase(pos);
        childListChanged = true;
    } else {
        children.erase(pos);
    }
}

void WidgetContainer::AddChild(Widget* widget) {
    // Adding a widget that is already a child does nothing.
    if (HasChild(widget)) return;
    // Searching from the end puts the widget on top of the children that share its zOrder.
    InsertByZOrder(widget, children.end());
    widget->manager = manager;
    widget->parent = this;
    if (manager) {
        // manager and parent are set before Attached, so the whole new subtree gets the manager
        // before it is marked for repaint.
        widget->Attached(manager);
        widget->Invalidate();
        manager->RecheckPointer();
    }
    Invalidate();
}

void WidgetContainer::RemoveChild(Widget* widget) {
    if (!HasChild(widget)) return;
    // Depth first: every widget of the removed subtree is forgotten by the manager.
    auto forgetSubtree = [](auto& self, Widget* w) -> void {
        for (Widget* child : w->children)
            self(self, child);
        WidgetManager* m = w->manager;
        if (m) {
            m->ForgetWidget(w);
            m->ForgetInModalStack(w);
        }
        // Detached still gets the old manager. InvalidateWithCover runs while the parent links
        // stand, so the area beneath is repainted before manager is cleared.
        w->Detached(m);
        w->InvalidateWithCover();
        w->manager = nullptr;
    };
    forgetSubtree(forgetSubtree, widget);
    // parent is cleared only after the subtree was invalidated through it.
    widget->parent = nullptr;
    EraseChild(widget);
    Invalidate();
}

void WidgetContainer::RemoveAllChildren(bool deleteWidgets, bool recursive) {
    while (!children.empty()) {
        Widget* child = children.front();
        // A child's own children are emptied, and deleted if asked, before the child itself is
        // removed. The loop ends because each RemoveChild takes the front entry out.
        if (recursive) child->RemoveAllChildren(deleteWidgets, recursive);
        RemoveChild(child);
        if (deleteWidgets) delete child;
    }
}

bool WidgetContainer::IsBeneath(const Widget* first, const Widget* second) const {
    // Returns 1 when first is met first, 2 when second is, 0 when neither.
    auto walk = [&](auto& self, const WidgetContainer& c) -> int {
        for (const Widget* child : c.children) {
            if (child == first) return 1;
            if (child == second) return 2;
            if (const int found = self(self, *child)) return found;
        }
        return 0;
    };
    return walk(walk, *this) == 1;
}

void WidgetContainer::InvalidateAll() {
    Invalidate();
    // Descendants get their dirty flag set directly, which skips the sibling marking done by
    // Invalidate(Widget*).
    auto mark = [](auto& self, WidgetContainer& c) -> void {
        for (Widget* child : c.children) {
            child->dirty = true;
            self(self, *child);
        }
    };
    mark(mark, *this);
}

void WidgetContainer::RaiseToTop(Widget* widget) {
    if (!HasChild(widget)) return;
    // The widget is erased first so the insertion search never meets the widget itself.
    EraseChild(widget);
    InsertByZOrder(widget, children.end());
    widget->OrderChanged();
}

void WidgetContainer::LowerToBottom(Widget* widget) {
    if (!HasChild(widget)) return;
    EraseChild(widget);
    InsertByZOrder(widget, children.begin());
    widget->OrderChanged();
}

void WidgetContainer::MoveBehind(Widget* widget, Widget* reference) {
    if (!HasChild(widget) || !HasChild(reference) || widget == reference) return;
    EraseChild(widget);
    // Searching from the reference puts the widget just before it when their zOrders match; if the
    // zOrders differ, zOrder still decides the place.
    InsertByZOrder(widget, std::find(children.begin(), children.end(), reference));
    widget->OrderChanged();
}

void WidgetContainer::MoveInFrontOf(Widget* widget, Widget* reference) {
    if (!HasChild(widget) || !HasChild(reference) || widget == reference) return;
    EraseChild(widget);
    // Searching from the entry after the reference puts the widget right after it when their
    // zOrders match.
    InsertByZOrder(widget, std::next(std::find(children.begin(), children.end(), reference)));
    widget->OrderChanged();
}

void WidgetContainer::GetAbsolutePosition(int& absX, int& absY) const {
    // Sums x and y up the parent chain; the root's own position is included.
    absX = x;
    absY = y;
    if (parent) {
        int parentX = 0;
        int parentY = 0;
        parent->GetAbsolutePosition(parentX, parentY);
        absX += parentX;
        absY += parentY;
    }
}

void WidgetContainer::Invalidate() {
    if (parent) {
        // Only widgets have parents; the cast is safe.
        parent->Invalidate(static_cast<Widget*>(this));
    } else {
        dirty = true;
    }
}

void WidgetContainer::MarkDirtyInside(const Rect& area, std::list<Widget*>::iterator from,
                                      std::list<Widget*>::iterator to) {
    for (auto it = from; it != to; ++it) {
        Widget* sibling = *it;
        // Hidden siblings are skipped, and so are those whose bounds miss the area.
        if (sibling->visible && !sibling->GetBounds().Intersection(area).IsEmpty()) {
            sibling->dirty = true;
        }
    }
}

void WidgetContainer::Invalidate(Widget* child) {
    // A child that is already dirty has already made this climb, so repeated invalidations stop
    // here until DrawChildren clears the flag.
    if (child->dirty) return;
    Invalidate();
    child->dirty = true;
    // Inner containers only pass the request upward; sibling marking happens at the root.
    if (parent) return;
    // A translucent child shows what lies beneath it, so the siblings below it must be repainted
    // as well.
    if (child->translucent) {
        InvalidateWithCover(child);
        return;
    }
    const auto pos = std::find(children.begin(), children.end(), child);
    // Siblings after the child are drawn over it, so those that overlap it are repainted too.
    if (pos != children.end()) MarkDirtyInside(child->GetBounds(), std::next(pos), children.end());
}

void WidgetContainer::InvalidateWithCover() {
    if (parent) {
        parent->InvalidateWithCover(static_cast<Widget*>(this));
    } else {
        dirty = true;
    }
}

void WidgetContainer::InvalidateWithCover(Widget* child) {
    InvalidateWithCover();
    child->dirty = true;
    if (parent) return;
    const auto pos = std::find(children.begin(), children.end(), child);
    if (pos == children.end()) return;
    // The area is clipped to this container, so parts of the child outside it don't count in the
    // cover test.
    const Rect area = child->GetBounds().Intersection({0, 0, width, height});
    // Below the child, nearest first: an opaque sibling that covers the whole area ends
    // the walk, since nothing under it can show through.
    for (auto it = std::make_reverse_iterator(pos); it != children.rend(); ++it) {
        Widget* sibling = *it;
        if (!sibling->visible) continue;
        const Rect bounds = sibling->GetBounds();
        // An area {10, 10, 20, 20} counts as covered when the sibling contains both (10, 10) and
        // (29, 29).
        const bool coversArea = bounds.Contains(area.x, area.y) &&
                                bounds.Contains(area.x + area.width - 1, area.y + area.height - 1);
        if (!sibling->seeThrough && !sibling->translucent && coversArea) {
            sibling->dirty = true;
            break;
        }
        // A sibling that only partly covers the area, or that can show what lies beneath it, is
        // marked if it overlaps the child, and the walk goes on further down.
        if (!bounds.Intersection(child->GetBounds()).IsEmpty()) sibling->dirty = true;
    }
    // The walk starts at the child itself, so the child and every overlapping sibling drawn above
    // it are marked.
    MarkDirtyInside(child->GetBounds(), pos, children.end());
}

void WidgetContainer::Attached(WidgetManager* newManager) {
    for (Widget* child : children) {
        // The manager is set before recursing, so each level passes it one level further down.
        child->manager = newManager;
        child->Attached(newManager);
    }
    Invalidate();
}

void WidgetContainer::Detached(WidgetManager* oldManager) {
    for (Widget* child : children) {
        if (oldManager) oldManager->ForgetWidget(child);
        child->Detached(oldManager);
        child->manager = nullptr;
    }
    // A dismissWidget pointing at this container is cleared so that the manager keeps no pointer
    // to it.
    if (oldManager && oldManager->dismissWidget == this) oldManager->dismissWidget = nullptr;
}

void WidgetContainer::Update() {
    ++updateCount;
}

namespace {

// Walks the children so that removing the current child (or any other) during its update
// neither skips nor repeats a sibling: RemoveChild moves walkPosition on and flags it.
template <typename Visit>
void WalkChildrenGuarded(std::list<Widget*>& children, std::list<Widget*>::iterator& position,
                         bool& changed, bool& walking, Visit visit) {
    // Saved and restored so that a walk started inside a visit to this same container hands the
    // outer walk its position back.
    const bool outerWalking = walking;
    const auto outerPosition = position;
    walking = true;
    position = children.begin();
    while (position != children.end()) {
        // Reset on every step. In [A, B, C], if A's update removes A, position already points to B
        // and changed is true, so B is visited next without advancing.
        changed = false;
        visit(*position);
        if (!changed) ++position;
    }
    walking = outerWalking;
    position = outerPosition;
}

// A container's modifier holds for its subtree only; reaching the base modal widget
// holds for the rest of the walk.
struct ModScope {
    ModScope(FlagWalkState& walkState, const FlagsMod& mod)
        : state(walkState), upper(walkState.upperBits), lower(walkState.lowerBits) {
        state.Apply(mod);
    }
    // Both bit sets are restored, so the next sibling starts from the parent's bits;
    // atOrAboveModal is left as the walk set it.
    ~ModScope() {
        state.upperBits = upper;
        state.lowerBits = lower;
    }
    ModScope(const ModScope&) = delete;
    ModScope& operator=(const ModScope&) = delete;
    FlagWalkState& state;
    int upper;
    int lower;
};

} // namespace

void WidgetContainer::UpdateTree(FlagWalkState& flags) {
    const ModScope scope(flags, flagChanges);
    const int effective = flags.Effective();
    if (effective & kAutoDirtyBit) Invalidate();
    // lastTickSeen makes Update run at most once per manager tick, even if the tree is walked more
    // than once in that tick.
    if ((effective & kUpdateBit) && manager && lastTickSeen != manager->tickCount) {
        lastTickSeen = manager->tickCount;
        Update();
    }
    WalkChildrenGuarded(children, walkPosition, childListChanged, walking, [&](Widget* child) {
        // The flag is set before the modal child is walked, so it holds for that child, its
        // subtree and every widget walked after it.
        if (manager && child == manager->modalWidget) {
            flags.atOrAboveModal = true;
        }
        child->UpdateTree(flags);
    });
}

void WidgetContainer::UpdateTreeFractional(FlagWalkState& flags, float fraction) {
    const ModScope scope(flags, flagChanges);
    if (flags.Effective() & kUpdateBit) UpdateFractional(fraction);
    WalkChildrenGuarded(children, walkPosition, childListChanged, walking, [&](Widget* child) {
        if (manager && child == manager->modalWidget) {
            flags.atOrAboveModal = true;
        }
        child->UpdateTreeFractional(flags, fraction);
    });
}

void WidgetContainer::DrawChildren(FlagWalkState& flags, Graphics& g) {
    for (Widget* child : children) {
        if (manager && child == manager->modalWidget) flags.atOrAboveModal = true;
        if (child->visible) {
            // Each child draws through its own copy of the Graphics, translated to the child's
            // origin.
            Graphics childGraphics(g);
            childGraphics.Translate(float(child->x), float(child->y));
            child->DrawTree(flags, childGraphics);
        }
        // dirty is cleared even for hidden children, which restores the early return in
        // Invalidate(Widget*).
        child->dirty = false;
    }
}

void WidgetContainer::DrawTree(FlagWalkState& flags, Graphics& g) {
    if (manager && manager->lowestOverlayPriority < priority) {
        // Overlays queued below this container's priority are drawn first, so the container paints
        // over them.
        manager->DrawOverlaysBelow(g, priority);
    }
    const ModScope scope(flags, flagChanges);
    const int effective = flags.Effective();
    // The clip is set before Draw, so it limits both the container's own drawing and its
    // children's.
    if (clipSelf && (effective & kClipBit)) g.ClipRect(0, 0, width, height);
    if (effective & kDrawBit) {
        // PushState and PopState keep changes made inside Draw from reaching the children drawn
        // next.
        g.PushState();
        Draw(g);
        g.PopState();
    }
    DrawChildren(flags, g);
}

void WidgetContainer::SystemColoursChangedTree() {
    // The parent is notified before its children, depth first.
    SystemColoursChanged();
    for (Widget* child : children)
        child->SystemColoursChangedTree();
}

} // namespace Quilo
