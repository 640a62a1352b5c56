#pragma once

#include <string>

namespace calc {

// The one seam between the core and whatever shows the number: every key reads the text
// whole, and every write takes effect at once (a later read in the same key sees it).
class Display {
public:
    virtual ~Display() = default;
    virtual std::string Read() const = 0;
    virtual void Set(const std::string& text) = 0;
    virtual void Clear() { Set(std::string()); }
};

// A plain string-backed display for tests and headless use.
class TextDisplay final : public Display {
public:
    TextDisplay() = default;
    explicit TextDisplay(std::string text) : text_(std::move(text)) {}

    std::string Read() const override { return text_; }
    // A fresh string of the exact size: assigning into a smaller one would double its capacity.
    void Set(const std::string& text) override {
        if (text.size() <= text_.capacity()) {
            text_ = text;
        } else {
            std::string copy;
            copy.reserve(text.size());
            copy = text;
            text_.swap(copy);
        }
    }
    void Clear() override { text_.clear(); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace calc
