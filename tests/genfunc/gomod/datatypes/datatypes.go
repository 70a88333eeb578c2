// Package datatypes is a stand-in for the ORM's data-types package: the two
// types that generated model files use.
package datatypes

import (
	"encoding/json"
	"time"
)

// JSON holds a JSON document.
type JSON json.RawMessage

// Date holds a calendar date.
type Date time.Time
