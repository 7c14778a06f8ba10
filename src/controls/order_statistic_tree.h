#pragma once
// A sorted map that also knows each element's place: an AVL tree whose nodes
// count their subtrees, so finding the n-th element, an element's index and
// inserting or erasing one each take a few steps whatever the size. Keys are
// unique. Iterators stay valid until their own element is erased. At most
// 2^32 - 1 elements: a node counts its subtree in 32 bits, which keeps a node
// of the queue's in a smaller size class of the heap.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

template <class Key, class Value, class Less>
class OrderStatisticTree {
    struct Node;

public:
    using value_type = std::pair<const Key, Value>;

    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = OrderStatisticTree::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        Iterator() = default;
        // An iterator converts to a const_iterator, not back.
        template <bool OtherConst>
        requires(Const && !OtherConst) Iterator(const Iterator<OtherConst>& other)
            : node_(other.node_), tree_(other.tree_) {}

        reference operator*() const { return node_->value; }
        pointer operator->() const { return &node_->value; }
        Iterator& operator++() {
            node_ = Next(node_);
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++*this;
            return was;
        }
        Iterator& operator--() {
            node_ = node_ ? Previous(node_) : Rightmost(tree_->root_.get());
            return *this;
        }
        Iterator operator--(int) {
            Iterator was = *this;
            --*this;
            return was;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.node_ == b.node_; }

    private:
        friend class OrderStatisticTree;
        template <bool>
        friend class Iterator;
        Iterator(Node* node, const OrderStatisticTree* tree) : node_(node), tree_(tree) {}

        Node* node_ = nullptr;  // null: the end
        const OrderStatisticTree* tree_ = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    // An element, as small as a pointer, for an index kept beside the tree:
    // valid while the element is. Null: none.
    class Handle {
    public:
        Handle() = default;
        explicit operator bool() const { return node_ != nullptr; }

    private:
        friend class OrderStatisticTree;
        explicit Handle(Node* node) : node_(node) {}
        Node* node_ = nullptr;
    };
    static Handle handle_of(const_iterator at) { return Handle(at.node_); }
    iterator at(Handle handle) { return {handle.node_, this}; }
    const_iterator at(Handle handle) const { return {handle.node_, this}; }

    OrderStatisticTree() = default;
    OrderStatisticTree(const OrderStatisticTree&) = delete;
    OrderStatisticTree& operator=(const OrderStatisticTree&) = delete;
    ~OrderStatisticTree() { clear(); }

    std::size_t size() const { return SizeOf(root_.get()); }
    bool empty() const { return !root_; }
    iterator begin() { return {Leftmost(root_.get()), this}; }
    iterator end() { return {nullptr, this}; }
    const_iterator begin() const { return {Leftmost(root_.get()), this}; }
    const_iterator end() const { return {nullptr, this}; }

    // Inserts unless an equal key is there; the element with the key, and
    // whether it is new.
    std::pair<iterator, bool> insert(std::pair<Key, Value> value) {
        std::unique_ptr<Node>* slot = &root_;
        Node* parent = nullptr;
        while (*slot) {
            parent = slot->get();
            if (less_(value.first, parent->value.first)) {
                slot = &parent->left;
            } else if (less_(parent->value.first, value.first)) {
                slot = &parent->right;
            } else {
                return {iterator(parent, this), false};
            }
        }
        *slot = std::make_unique<Node>(std::move(value.first), std::move(value.second), parent);
        Node* added = slot->get();
        Rebalance(parent);
        return {iterator(added, this), true};
    }

    void erase(const_iterator at) {
        Node* gone = at.node_;
        Node* changed = nullptr;  // the lowest node whose subtree is now different
        if (gone->left && gone->right) {
            // The next element takes the erased one's place as a node, so
            // that iterators to it stay valid.
            Node* next = Leftmost(gone->right.get());
            Node* nextParent = next->parent;
            std::unique_ptr<Node>& nextSlot = SlotOf(next);
            std::unique_ptr<Node> moved = std::move(nextSlot);
            nextSlot = std::move(moved->right);
            if (nextSlot) nextSlot->parent = nextParent;
            changed = nextParent == gone ? next : nextParent;
            Adopt(*moved, moved->left, std::move(gone->left));
            Adopt(*moved, moved->right, std::move(gone->right));
            moved->parent = gone->parent;
            SlotOf(gone) = std::move(moved);
        } else {
            Node* parent = gone->parent;
            std::unique_ptr<Node> child = std::move(gone->left ? gone->left : gone->right);
            if (child) child->parent = parent;
            SlotOf(gone) = std::move(child);
            changed = parent;
        }
        Rebalance(changed);
    }

    void clear() {
        // Leaves first, without recursion.
        for (Node* node = root_.get(); node;) {
            if (node->left) {
                node = node->left.get();
            } else if (node->right) {
                node = node->right.get();
            } else {
                Node* up = node->parent;
                SlotOf(node).reset();
                node = up;
            }
        }
    }

    // The first element not before `key`.
    iterator lower_bound(const Key& key) { return {LowerBound(key), this}; }
    const_iterator lower_bound(const Key& key) const { return {LowerBound(key), this}; }

    // The element at `index` in order; end() past the last.
    iterator find_by_order(std::size_t index) { return {ByOrder(index), this}; }
    const_iterator find_by_order(std::size_t index) const { return {ByOrder(index), this}; }

    // How many elements come before `key`.
    std::size_t order_of_key(const Key& key) const {
        std::size_t before = 0;
        for (const Node* node = root_.get(); node;) {
            if (less_(node->value.first, key)) {
                before += SizeOf(node->left.get()) + 1;
                node = node->right.get();
            } else {
                node = node->left.get();
            }
        }
        return before;
    }

    // The index of the element at `at`, without comparing keys.
    std::size_t order_of(const_iterator at) const {
        if (!at.node_) return size();
        const Node* node = at.node_;
        std::size_t before = SizeOf(node->left.get());
        for (; node->parent; node = node->parent) {
            if (node == node->parent->right.get()) before += SizeOf(node->parent->left.get()) + 1;
        }
        return before;
    }

    // The longest path from the root, counted in nodes: the cost of a look.
    int height() const { return HeightOf(root_.get()); }

private:
    struct Node {
        Node(Key&& key, Value&& v, Node* up) : value(std::move(key), std::move(v)), parent(up) {}
        value_type value;
        std::unique_ptr<Node> left;
        std::unique_ptr<Node> right;
        Node* parent = nullptr;
        std::uint32_t size = 1;
        int height = 1;
    };

    static std::size_t SizeOf(const Node* node) { return node ? node->size : 0; }
    static int HeightOf(const Node* node) { return node ? node->height : 0; }
    static Node* Leftmost(Node* node) {
        while (node && node->left) node = node->left.get();
        return node;
    }
    static Node* Rightmost(Node* node) {
        while (node && node->right) node = node->right.get();
        return node;
    }
    static Node* Next(Node* node) {
        if (node->right) return Leftmost(node->right.get());
        while (node->parent && node == node->parent->right.get()) node = node->parent;
        return node->parent;
    }
    static Node* Previous(Node* node) {
        if (node->left) return Rightmost(node->left.get());
        while (node->parent && node == node->parent->left.get()) node = node->parent;
        return node->parent;
    }
    static void Adopt(Node& parent, std::unique_ptr<Node>& slot, std::unique_ptr<Node> child) {
        slot = std::move(child);
        if (slot) slot->parent = &parent;
    }
    static void Update(Node& node) {
        node.size = static_cast<std::uint32_t>(SizeOf(node.left.get()) + SizeOf(node.right.get()) + 1);
        const int left = HeightOf(node.left.get());
        const int right = HeightOf(node.right.get());
        node.height = (left > right ? left : right) + 1;
    }

    // The owner of `node`: the root or its parent's left or right.
    std::unique_ptr<Node>& SlotOf(const Node* node) {
        if (!node->parent) return root_;
        return node->parent->left.get() == node ? node->parent->left : node->parent->right;
    }

    // The right child comes up; `slot` then holds it.
    static void RotateLeft(std::unique_ptr<Node>& slot) {
        std::unique_ptr<Node> down = std::move(slot);
        std::unique_ptr<Node> up = std::move(down->right);
        Adopt(*down, down->right, std::move(up->left));
        up->parent = down->parent;
        Update(*down);
        Adopt(*up, up->left, std::move(down));
        Update(*up);
        slot = std::move(up);
    }
    static void RotateRight(std::unique_ptr<Node>& slot) {
        std::unique_ptr<Node> down = std::move(slot);
        std::unique_ptr<Node> up = std::move(down->left);
        Adopt(*down, down->left, std::move(up->right));
        up->parent = down->parent;
        Update(*down);
        Adopt(*up, up->right, std::move(down));
        Update(*up);
        slot = std::move(up);
    }

    // From `node` up to the root: counts and heights again, and each node
    // whose sides differ by two in height rotated back into balance.
    void Rebalance(Node* node) {
        while (node) {
            Update(*node);
            const int lean = HeightOf(node->left.get()) - HeightOf(node->right.get());
            if (lean > 1 || lean < -1) {
                std::unique_ptr<Node>& slot = SlotOf(node);
                if (lean > 1) {
                    if (HeightOf(node->left->left.get()) < HeightOf(node->left->right.get())) RotateLeft(node->left);
                    RotateRight(slot);
                } else {
                    if (HeightOf(node->right->right.get()) < HeightOf(node->right->left.get()))
                        RotateRight(node->right);
                    RotateLeft(slot);
                }
                node = slot.get();
            }
            node = node->parent;
        }
    }

    Node* LowerBound(const Key& key) const {
        Node* found = nullptr;
        for (Node* node = root_.get(); node;) {
            if (less_(node->value.first, key)) {
                node = node->right.get();
            } else {
                found = node;
                node = node->left.get();
            }
        }
        return found;
    }

    Node* ByOrder(std::size_t index) const {
        for (Node* node = root_.get(); node;) {
            const std::size_t left = SizeOf(node->left.get());
            if (index < left) {
                node = node->left.get();
            } else if (index == left) {
                return node;
            } else {
                index -= left + 1;
                node = node->right.get();
            }
        }
        return nullptr;
    }

    std::unique_ptr<Node> root_;
    [[no_unique_address]] Less less_{};
};
