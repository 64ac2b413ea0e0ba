#pragma once
// The hit reception of the benchmarks in bench/: the agents and the hits
// they deliver (made once per process), the main window's way of receiving a
// hit and the bare way of keeping the same texts. The hits carry every field
// of an AutoScout24 hit (realistic::FillAutoScout24), as real ones do.
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "RealisticHits.h"
#include "core/CarContainerList.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/Clock.h"

namespace {

constexpr int kHits = 125000;
constexpr int kExtra = 20000;  // fresh hits for the container once it is full
constexpr int kAgents = 300;

// The agents and the hits they deliver, made once.
struct World {
  AgentArray agents;
  CarContainerArray hits;  // kHits + kExtra realistic hits, keys not yet read

  World() {
    PinLocalTimeZone();
    for (int i = 0; i < kAgents; ++i) {
      agents.push_back(std::make_shared<suchparameter>());
      agents.back()->ID = "A" + std::to_string(100000 + i * 7919);
    }
    hits.reserve(kHits + kExtra);
    for (unsigned i = 0; i < static_cast<unsigned>(kHits + kExtra); ++i) {
      auto h = std::make_shared<CarContainer>();
      realistic::FillAutoScout24(*h, i, agents[i % kAgents]->ID);
      hits.push_back(std::move(h));
    }
  }
};

const World& TheWorld() {
  static const World world;
  return world;
}

// The main window's reception of one hit, without reading the hit text:
// a new record filled from the delivered one, its duplicate hash tested
// against the new-hit hashes or the agent's stock hashes, its id remembered,
// the record added to the container and counted for its agent. The owner
// takes dropped hits off the agents' counters.
struct Reception : HitListOwner {
  Reception(int limit, int dropCount) {
    list.SetOwnerWindow(this);
    list.SetLimit(limit, dropCount);
    byId = IndexAgentsById(TheWorld().agents);
  }
  ~Reception() override {
    for (const auto& a : TheWorld().agents) {
      a->ResetRunCounters();
      a->stockHits = 0;
      a->seenStockHashes.clear();
    }
  }
  long OnRecountAgentHits(std::uintptr_t, std::intptr_t) override { return 0; }
  void OnHitsDropped(const CarContainerArray& dropped) override { SubtractAgentHits(byId, dropped); }

  void Receive(const CarContainer& delivered, suchparameter& agent) {
    Receive(std::make_shared<CarContainer>(delivered), agent);
  }
  // The same for a record read from its hit text, as the window reads it.
  void Receive(CarContainerPtr hit, suchparameter& agent) {
    const std::string hash = hit->GetHash(switches);
    if (hit->FoundType == CarContainerFoundNew) {
      if (!newHashes.InsertIfAbsent(hash)) hit->SuppressionType = CarContainerSuppressionDuplicate;
    } else if (agent.IsKnownStockHash(hash)) {
      hit->SuppressionType = CarContainerSuppressionDuplicate;
    }
    agent.AddKnownId(hit->URLID, true);
    const int found = hit->FoundType;
    list.AddLimited(std::move(hit));
    agent.CountHit(found);
  }
  void ReceiveRange(int from, int to) {
    const World& world = TheWorld();
    for (int i = from; i < to; ++i) Receive(*world.hits[i], *world.agents[i % kAgents]);
  }

  CarContainerList list;
  AgentsById byId;
  IdMap newHashes;
  DuplicateKeySwitches switches;
};

// What the reception keeps of a hit, as plain members.
struct BareHit {
  std::string Uhrzeit, Autoname, Make, Model, modelDes, Preis, EZ, KW, KM, Aufbau, Boerse, Farbe, Ort, ID, AgentID,
      URLID, Telefon, Entfernung, ModificationTime, Getriebeart, Kraftstoff, huDate, Bild, detailurl, EmissionClass,
      EmissionSticker, standtage, Features;
  std::string ErstelltAm, licensedWeight, Source;
  unsigned char privat = 0, mwst = 0;
  int FoundType = 0;
};

std::shared_ptr<BareHit> BareCopy(const CarContainer& h) {
  auto b = std::make_shared<BareHit>();
  b->Uhrzeit = h.Uhrzeit;
  b->Autoname = h.Autoname;
  b->Make = h.Make;
  b->Model = h.Model;
  b->modelDes = h.modelDes;
  b->Preis = h.Preis;
  b->EZ = h.EZ;
  b->KW = h.KW;
  b->KM = h.KM;
  b->Aufbau = h.Aufbau;
  b->Boerse = h.Boerse;
  b->Farbe = h.Farbe;
  b->Ort = h.Ort;
  b->ID = h.ID;
  b->AgentID = h.AgentID;
  b->URLID = h.URLID;
  b->Telefon = h.Telefon;
  b->Entfernung = h.Entfernung;
  b->ModificationTime = h.ModificationTime;
  b->Getriebeart = h.Getriebeart;
  b->Kraftstoff = h.Kraftstoff;
  b->huDate = h.huDate;
  b->Bild = h.Bild;
  b->detailurl = h.detailurl;
  b->EmissionClass = h.EmissionClass;
  b->EmissionSticker = h.EmissionSticker;
  b->standtage = h.standtage;
  b->Features = h.Features;
  b->FoundType = h.FoundType;
  b->ErstelltAm = h.ErstelltAm;
  b->licensedWeight = h.licensedWeight;
  b->Source = h.Source;
  b->privat = h.privat;
  b->mwst = h.mwst;
  return b;
}

std::string Md5HexOf(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (unsigned i = 0; i < size; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  return out;
}

// The bare reception: the record, the hash of the same key text, a set of
// hashes, a set of ids and a vector.
struct BareReception {
  std::vector<std::shared_ptr<BareHit>> hits;
  std::unordered_set<std::string> hashes;
  std::unordered_set<std::string> ids;

  void ReceiveRange(int from, int to) {
    const World& world = TheWorld();
    for (int i = from; i < to; ++i) {
      auto b = BareCopy(*world.hits[i]);
      const std::string key = b->Autoname + b->Aufbau + b->Preis + b->EZ + b->KM + b->KW + b->Farbe + b->Ort + b->AgentID;
      hashes.insert(Md5HexOf(key));
      ids.insert(b->URLID);
      hits.push_back(std::move(b));
    }
  }
};

}  // namespace
