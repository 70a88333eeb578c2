// Prints, as JSON, what Go itself reads back from the Go files of one folder:
// the value of every string literal (strconv.Unquote) and the values under
// the gorm and json keys of every struct tag (reflect.StructTag.Lookup).
package main

import (
	"encoding/json"
	"go/ast"
	"go/parser"
	"go/token"
	"os"
	"reflect"
	"strconv"
)

func unquote(lit string) string {
	v, err := strconv.Unquote(lit)
	if err != nil {
		panic(lit + ": " + err.Error())
	}
	return v
}

func main() {
	pkgs, err := parser.ParseDir(token.NewFileSet(), os.Args[1], nil, 0)
	if err != nil {
		panic(err)
	}
	out := map[string][]string{"literals": {}, "gorm": {}, "json": {}}
	for _, pkg := range pkgs {
		ast.Inspect(pkg, func(n ast.Node) bool {
			switch n := n.(type) {
			case *ast.Field:
				if n.Tag == nil {
					return true
				}
				tag := reflect.StructTag(unquote(n.Tag.Value))
				for _, key := range []string{"gorm", "json"} {
					if v, ok := tag.Lookup(key); ok {
						out[key] = append(out[key], v)
					}
				}
				return false
			case *ast.BasicLit:
				if n.Kind == token.STRING {
					out["literals"] = append(out["literals"], unquote(n.Value))
				}
			}
			return true
		})
	}
	if err := json.NewEncoder(os.Stdout).Encode(out); err != nil {
		panic(err)
	}
}
