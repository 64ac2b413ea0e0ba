// Lookup data: makes, models, codes and post codes of the marketplaces.
