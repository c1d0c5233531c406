#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Base of every node of a layout tree. A node created with an owner is appended to the
// owner's children and is destroyed with it; deleting a node removes it from its owner.
// Changes travel from a node up to the layout root, marking every ancestor modified and
// notifying observers once per outermost update.
class TMComponent {
public:
    using TChangeEvent = std::function<void(TMComponent* sender)>;

    explicit TMComponent(TMComponent* owner = nullptr);
    virtual ~TMComponent();

    TMComponent(const TMComponent&) = delete;
    TMComponent& operator=(const TMComponent&) = delete;

    int ID() const { return id_; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    bool Modified() const { return modified_; }
    int UpdateCount() const { return updateCount_; }
    void SetOnChange(TChangeEvent handler) { onChange_ = std::move(handler); }

    TMComponent* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TMComponent* Items(int index) const { return children_.at(static_cast<size_t>(index)).get(); }

    // Announces a change of this node to its observers and ancestors.
    void Changed();
    // Marks this node modified, then announces the change.
    void Modify();
    // Clears the modified mark of this node and every node below it.
    void ClearModified();
    void BeginUpdate();
    void EndUpdate();

    QString GetPath() const;
    TMComponent* FindByID(int id);

    virtual void NotifyChange();
    // Scan-code consistency check; visits every child even after a failure and stops
    // looking once the error counter reaches 100.
    virtual bool Check(int& errorCount);
    virtual void Find(const QString& text, int& count);
    virtual void Replace(const QString& oldText, const QString& newText, int& count);
    virtual void Clear();
    virtual QString GetCaption() const { return caption_; }
    // True only for a layout root, so that nodes below can name their layout without
    // knowing the layout class.
    virtual bool IsLayoutRoot() const { return false; }
    // ID of the nearest layout root above this node, or 0 when there is none.
    int LayoutID() const;

    static constexpr int MaxCheckErrors = 100;

protected:
    void DestroyChildren();
    // The one node type that may take over another node's identifier (a key group copy).
    void SetIDFrom(const TMComponent& source) { id_ = source.id_; }

private:
    void DetachChild(TMComponent* child);

    int id_;
    QString caption_;
    bool modified_ = false;
    int updateCount_ = 0;
    TChangeEvent onChange_;
    TMComponent* owner_;
    std::vector<std::unique_ptr<TMComponent>> children_;
};

// Brackets changes of a node with BeginUpdate/EndUpdate, ending the update also when an
// error unwinds the scope. While unwinding, an error raised by an observer is dropped so
// that the first error is the one reported.
class TUpdateLock {
public:
    explicit TUpdateLock(TMComponent& node) : node_(node) { node_.BeginUpdate(); }
    ~TUpdateLock() noexcept(false);

    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    TMComponent& node_;
    int uncaught_ = std::uncaught_exceptions();
};
