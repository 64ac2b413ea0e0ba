#pragma once
// ServiceParameterGenerator: turns one Mobile search agent into the bridge's
// search parameters. Each generation fills a fresh ServiceParameter from the
// agent's criteria (dialog wording, through ServiceParameterMapper and
// MobileMesaHelper) and the make and model records the Mobile lookup's binders
// left in makeEntry/modelEntry, and only then makes it the agent's
// serviceParameter with one atomic store: a request under way keeps the old
// record whole.
//
// A generation also redraws the agent's startDelay, splits the car variant
// text into modelTexts and, for every commercial category but buses, rewrites
// the agent's seller flags from the seller choice in Variante.
//
// Called on the UI thread by the search rebuild (the program's dispatcher in
// app/ProgramSearchUrls.h, behind TamaroDlg::CreateSearchUrl) for every
// Mobile agent after its binder: when agents are loaded, confirmed in their
// dialog or started. Stateless.
#include "core/Suchparameter.h"
#include "mobile/ServiceParameter.h"
#include "mobile/ServiceParameterMapper.h"

class ServiceParameterGenerator {
 public:
  // Dispatches by the agent's market key (exact). An unknown key writes an
  // error entry and leaves the agent and its record as they were.
  static void Generate(suchparameter& agent, const StartDelaySource& random = DrawRandomRange);

  static void GenerateCar(suchparameter& agent, const StartDelaySource& random);
  static void GenerateMotorhome(suchparameter& agent, const StartDelaySource& random);
  static void GenerateMotorbike(suchparameter& agent, const StartDelaySource& random);
  static void GenerateVanUpTo7500(suchparameter& agent, const StartDelaySource& random);
  static void GenerateTruckOver7500(suchparameter& agent, const StartDelaySource& random);
  static void GenerateSemiTrailerTruck(suchparameter& agent, const StartDelaySource& random);
  static void GenerateBus(suchparameter& agent, const StartDelaySource& random);
  static void GenerateTrailer(suchparameter& agent, const StartDelaySource& random);
  static void GenerateSemiTrailer(suchparameter& agent, const StartDelaySource& random);
  static void GenerateConstructionMachine(suchparameter& agent, const StartDelaySource& random);
  static void GenerateAllTrucks(suchparameter& agent, const StartDelaySource& random);

  // What a generation writes into the agent's saved criteria, without the
  // rest: the seller flags from the seller choice in Variante, for the keys
  // whose generation rewrites them (every commercial category but buses).
  // The agent file's load runs it at once while it leaves the generation
  // itself to the agent's first use, so the flags the list, the feeds and
  // the saved file see do not wait for it.
  static void ApplySellerChoice(suchparameter& agent);

  // Classification of an all-trucks agent from its Kategorie ("alle Busse"
  // -> "Bus"); any other text leaves it empty.
  static void SetClassificationFromCategory(const suchparameter& agent, ServiceParameter& record);
};
