#include "agents/AgentFileReader.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <cstring>
#include <vector>

#include "agents/AgentFileFormat.h"

namespace {

// cp1252::IsSpace, inline: it runs twice for every line.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The element name of a trimmed, non-empty line.
std::string_view LineName(std::string_view line, std::size_t close) {
  if (close == std::string_view::npos) return {};
  std::string_view name = line.substr(1, close - 1);
  const std::size_t blank = name.find(' ');
  if (blank != std::string_view::npos) name = name.substr(0, blank);
  if (!name.empty() && name.back() == '/') name.remove_suffix(1);
  return name;
}

// The raw value of a line: after the first ">" up to the next "<".
std::string_view LineValue(std::string_view line, std::size_t close) {
  if (close == std::string_view::npos) return {};
  const std::size_t open = line.find('<', close + 1);
  if (open == std::string_view::npos) return {};
  return line.substr(close + 1, open - close - 1);
}

// Finds an element by name, trying first the one that follows the last found
// element: a file written by the program has them in that order.
class ElementCursor {
 public:
  ElementCursor() : elements_(AgentFileElements()) {}

  const AgentFileElement* Find(std::string_view name) {
    if (next_ < elements_.size() && elements_[next_].name == name) return &elements_[next_++];
    const AgentFileElement* e = FindAgentFileElement(name);
    if (e && e >= elements_.data() && e < elements_.data() + elements_.size())
      next_ = static_cast<std::size_t>(e - elements_.data()) + 1;
    return e;
  }
  void Restart() { next_ = 0; }

 private:
  const std::vector<AgentFileElement>& elements_;
  std::size_t next_ = 0;
};

// Calls onLine(line) for every line of the bytes, trimmed, empty ones
// skipped; stops early when onLine gives false.
template <class OnLine>
void ForEachTrimmedLine(std::string_view bytes, OnLine onLine) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char* start = bytes.data() + pos;
    const void* nl = std::memchr(start, '\n', bytes.size() - pos);
    const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
    const std::string_view line = Trimmed(bytes.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && !onLine(line)) return;
  }
}

// New agent records, made from chunks of storage, each chunk one allocation:
// at 100,000 agents one allocation per record (some 3 KB each) was half of
// the load's time in the allocator. Each record is made with allocate_shared
// into a slot of the current chunk, so it is destroyed (its texts and id lists
// freed) as soon as its last owner lets go, like any other record; a chunk
// itself is freed when the last of its records is gone and the reader has
// moved on. Slots carry their chunk's address in front of them, so a record
// may be released on any thread and after the reader has ended. Chunks grow
// from kFirstChunk to kLargestChunk slots.
class RecordChunks {
 public:
  static constexpr std::size_t kFirstChunk = 8;
  static constexpr std::size_t kLargestChunk = 256;

  RecordChunks() = default;
  RecordChunks(const RecordChunks&) = delete;
  RecordChunks& operator=(const RecordChunks&) = delete;
  ~RecordChunks() { LetGo(); }

  std::shared_ptr<suchparameter> Next() { return std::allocate_shared<suchparameter>(SlotAllocator<suchparameter>{this}); }

 private:
  struct Chunk {
    std::atomic<std::size_t> users;  // records not yet released, plus one while it is the current chunk
  };
  static constexpr std::size_t kPrefix = alignof(std::max_align_t) > sizeof(Chunk*) ? alignof(std::max_align_t) : sizeof(Chunk*);
  static constexpr std::size_t kHeader = (sizeof(Chunk) + kPrefix - 1) / kPrefix * kPrefix;

  template <class T>
  struct SlotAllocator {
    using value_type = T;
    static_assert(alignof(T) <= kPrefix, "slots are aligned for ordinary types only");
    RecordChunks* owner;  // used to make a slot; only ever read on the reader's thread
    explicit SlotAllocator(RecordChunks* o) : owner(o) {}
    template <class U>
    SlotAllocator(const SlotAllocator<U>& other) : owner(other.owner) {}
    T* allocate(std::size_t n) {
      if (n != 1) return std::allocator<T>{}.allocate(n);
      return static_cast<T*>(owner->Take(sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
      if (n != 1) {
        std::allocator<T>{}.deallocate(p, n);
        return;
      }
      Release(p);
    }
    template <class U>
    bool operator==(const SlotAllocator<U>& other) const { return owner == other.owner; }
  };

  // A slot of `size` bytes from the current chunk, a new chunk when it is full.
  void* Take(std::size_t size) {
    const std::size_t slot = kPrefix + (size + kPrefix - 1) / kPrefix * kPrefix;
    if (slot_ != 0 && slot != slot_) LetGo();  // a slot of another size starts a chunk of its own
    if (!chunk_ || next_ == capacity_) {
      LetGo();
      capacity_ = capacity_ == 0 ? kFirstChunk : std::min(capacity_ * 2, kLargestChunk);
      void* raw = ::operator new(kHeader + capacity_ * slot, std::align_val_t{kPrefix});
      chunk_ = new (raw) Chunk{{1}};
      slot_ = slot;
      next_ = 0;
    }
    char* at = reinterpret_cast<char*>(chunk_) + kHeader + next_++ * slot_;
    chunk_->users.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<Chunk**>(at) = chunk_;
    return at + kPrefix;
  }

  static void Release(void* p) {
    Chunk* chunk = *reinterpret_cast<Chunk**>(static_cast<char*>(p) - kPrefix);
    Drop(chunk);
  }

  static void Drop(Chunk* chunk) {
    if (chunk->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      chunk->~Chunk();
      ::operator delete(chunk, std::align_val_t{kPrefix});
    }
  }

  void LetGo() {
    if (chunk_) Drop(chunk_);
    chunk_ = nullptr;
  }

  Chunk* chunk_ = nullptr;
  std::size_t slot_ = 0;
  std::size_t capacity_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

void ReadAgentFileLines(std::string_view bytes, const std::function<void(ReadAgent&&)>& onAgent) {
  ElementCursor cursor;
  RecordChunks records;
  ReadAgent current;
  ForEachTrimmedLine(bytes, [&](std::string_view line) {
    const std::size_t close = line.find('>');
    const std::string_view name = LineName(line, close);
    if (!current.agent) {
      if (name == kAgentFileAgent) {
        current.agent = records.Next();
        current.active = 1;
        cursor.Restart();
      }
      return true;
    }
    if (name == "/Fahrzeug") {
      onAgent(std::move(current));
      current = ReadAgent{};
      return true;
    }
    const AgentFileElement* e = cursor.Find(name);
    if (!e) return true;
    const std::string_view raw = LineValue(line, close);
    if (raw.find('&') == std::string_view::npos) {
      StoreAgentValue(*current.agent, *e, raw, current.active);
    } else {
      const std::string value = UnescapeAgentValue(raw);
      StoreAgentValue(*current.agent, *e, value, current.active);
    }
    return true;
  });
  // An agent without its "/Fahrzeug" at the end of the file is not taken.
}

AgentFileCheck CheckAgentFileWhole(std::string_view bytes) {
  enum class Place { BeforeRoot, InRoot, InAgent, AfterRoot };
  Place place = Place::BeforeRoot;
  std::string problem;
  std::size_t agents = 0;
  ForEachTrimmedLine(bytes, [&](std::string_view line) {
    if (place == Place::AfterRoot) {
      problem = "nach dem Ende der Suchparameter folgen weitere Daten";
      return false;
    }
    const std::size_t close = line.find('>');
    const std::string_view name = line.front() == '<' ? LineName(line, close) : std::string_view();
    switch (place) {
      case Place::BeforeRoot:
        if (line.size() > 1 && line.front() == '<' && (line[1] == '?' || line[1] == '!')) return true;
        if (name != kAgentFileRoot || close != line.size() - 1) {
          problem = "die Datei enthält keine Suchparameter";
          return false;
        }
        place = line.size() >= 2 && line[line.size() - 2] == '/' ? Place::AfterRoot : Place::InRoot;
        return true;
      case Place::InRoot:
        if (name == kAgentFileAgent) {
          place = Place::InAgent;
          ++agents;
        } else if (name == "/Suchparameter") place = Place::AfterRoot;
        return true;
      case Place::InAgent:
        if (name == "/Fahrzeug") {
          place = Place::InRoot;
        } else if (name == kAgentFileAgent || name == "/Suchparameter") {
          problem = "ein Suchagent ist unvollständig";
          return false;
        }
        return true;
      case Place::AfterRoot:
        break;
    }
    return true;
  });
  if (!problem.empty()) return {false, std::move(problem)};
  if (place == Place::BeforeRoot) return {false, "die Datei enthält keine Suchparameter"};
  if (place != Place::AfterRoot) return {false, "die Datei ist unvollständig (abgeschnitten)"};
  return {true, {}, agents};
}

