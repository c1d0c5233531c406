#include "model/MComponent.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

// Nodes may be built on the worker thread while the GUI thread builds temporary ones.
std::atomic<int> lastComponentID{0};

} // namespace

TMComponent::TMComponent(TMComponent* owner)
    : id_(lastComponentID.fetch_add(1, std::memory_order_relaxed) + 1), owner_(owner) {
    if (owner_)
        owner_->children_.emplace_back(this);
}

TMComponent::~TMComponent() {
    DestroyChildren();
    if (owner_)
        owner_->DetachChild(this);
}

void TMComponent::DestroyChildren() {
    // The list is emptied before any child goes, so that a child leaving finds nothing to
    // search: a long code list is destroyed in one pass. The children keep their owner
    // while they go (a key still finds its layout), and the last goes first.
    std::vector<std::unique_ptr<TMComponent>> children = std::move(children_);
    children_.clear();
    while (!children.empty())
        children.pop_back();
}

void TMComponent::DetachChild(TMComponent* child) {
    // Searched from the end, where lists lose their items most often (counts cut back).
    const auto it = std::find_if(children_.rbegin(), children_.rend(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it != children_.rend()) {
        (void)it->release();
        children_.erase(std::next(it).base());
    }
}

void TMComponent::Changed() {
    if (updateCount_ != 0)
        return;
    NotifyChange();
    if (owner_)
        owner_->Modify();
}

void TMComponent::Modify() {
    modified_ = true;
    Changed();
}

void TMComponent::ClearModified() {
    modified_ = false;
    for (const auto& child : children_)
        child->ClearModified();
}

void TMComponent::BeginUpdate() {
    ++updateCount_;
}

void TMComponent::EndUpdate() {
    --updateCount_;
    if (modified_)
        Changed();
}

QString TMComponent::GetPath() const {
    const QString caption = GetCaption();
    if (!owner_)
        return caption;
    if (caption.isEmpty())
        return owner_->GetPath();
    QString path = owner_->GetPath();
    if (!path.isEmpty())
        path += QStringLiteral(". ");
    return path + caption;
}

int TMComponent::LayoutID() const {
    for (const TMComponent* node = owner_; node; node = node->owner_) {
        if (node->IsLayoutRoot())
            return node->ID();
    }
    return 0;
}

TMComponent* TMComponent::FindByID(int id) {
    if (id_ == id)
        return this;
    for (const auto& child : children_) {
        if (TMComponent* found = child->FindByID(id))
            return found;
    }
    return nullptr;
}

void TMComponent::NotifyChange() {
    if (onChange_)
        onChange_(this);
}

bool TMComponent::Check(int& errorCount) {
    if (errorCount >= MaxCheckErrors)
        return true;
    bool result = true;
    for (const auto& child : children_)
        result = child->Check(errorCount) && result;
    return result;
}

void TMComponent::Find(const QString& text, int& count) {
    for (const auto& child : children_)
        child->Find(text, count);
}

void TMComponent::Replace(const QString& oldText, const QString& newText, int& count) {
    for (const auto& child : children_)
        child->Replace(oldText, newText, count);
}

void TMComponent::Clear() {
    // Indexed: a child's Clear may not add or remove siblings, but stay safe if it does.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->Clear();
}

TUpdateLock::~TUpdateLock() noexcept(false) {
    if (std::uncaught_exceptions() > uncaught_) {
        // Already unwinding: the original error is the one to report.
        try {
            node_.EndUpdate();
        } catch (...) {
        }
        return;
    }
    node_.EndUpdate();
}
